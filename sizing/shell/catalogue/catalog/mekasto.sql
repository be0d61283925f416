-- mekasto.sql - the sizing catalogue's database; the build turns it into catalog/mekasto.db.
--
-- One file serves the four connections: the catalogue's pages, texts and stored statements
-- (STANDARD_DB), the application database (MEKASTO_DB), the units (SYSTEM_DB) and the text
-- blocks (LANGUAGE_DB). Tables the pages do not use are there empty, with the columns their
-- readers look up by name.


-- Languages in row order: a text missing in English falls back to German.
CREATE TABLE SPRACHEN (id TEXT PRIMARY KEY, ersatz_sprache TEXT);
INSERT INTO SPRACHEN VALUES ('de', '');
INSERT INTO SPRACHEN VALUES ('en', 'de');

-- One column per language. Without an index the table is read whole at start-up.
CREATE TABLE QNTR_DICTIONARY (ID TEXT, de TEXT, en TEXT);

-- Scripts kept in the database: the catalogue's are all files, so the table is empty.
CREATE TABLE SCRIPTS (ID TEXT PRIMARY KEY, CONTENT TEXT);

-- Stored statements: a statement that is not here is logged and skipped by its caller.
-- A line feed inside sql_statement is written as the two characters backslash and n.
CREATE TABLE SQL_STATEMENTS (id TEXT PRIMARY KEY, sql_statement TEXT, DATENBANK TEXT);
CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context TEXT);

-- The controls of a dialog that the template expander fills from the store or the database.
CREATE TABLE DLG_IN_VARS (DLG_ID TEXT, VALUE_CTRL_ID TEXT, UNIT_CTRL_ID TEXT, PROG_VAR_USAGE TEXT,
                          PROG_VAR TEXT, PROG_CONTEXT TEXT, FORMAT TEXT, STORE_VALUE TEXT,
                          DESCRIPTION_ID TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('DLG_IN_VARS',
  'SELECT DLG_ID, VALUE_CTRL_ID, UNIT_CTRL_ID, PROG_VAR_USAGE, PROG_VAR, PROG_CONTEXT, FORMAT, '
  || 'STORE_VALUE, DESCRIPTION_ID FROM DLG_IN_VARS WHERE DLG_ID = @DLG_ID', '');
INSERT INTO SQL_IN_VARS VALUES ('DLG_IN_VARS', '@DLG_ID', 'AKTUELLE_MASKE', 'text', 'MASKE');

-- The actions of a dialog's events; the pages' events all go to the application catalogue.
CREATE TABLE DLG_EVENTS (DLG_ID TEXT, EVENT TEXT, SORT INTEGER, action_type TEXT, action TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('DLG_EVENT',
  'SELECT action_type, action FROM DLG_EVENTS WHERE DLG_ID = @DLG_ID AND EVENT = @EVENT ORDER BY SORT', '');
-- The dialog and the event being handled are read from the session, where the page object
-- leaves them before the statement runs.
INSERT INTO SQL_IN_VARS VALUES ('DLG_EVENT', '@DLG_ID', 'AKTUELLE_MASKE', 'text', '');
INSERT INTO SQL_IN_VARS VALUES ('DLG_EVENT', '@EVENT', 'EVENT', 'text', '');

-- The values every new session starts with.
CREATE TABLE SESSION_VALUES (data_type TEXT, prog_context TEXT, prog_var TEXT, data_value TEXT,
                             data_unit TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('DEFAULT_SESSION_VALUES',
  'SELECT data_type, prog_context, prog_var, data_value, data_unit FROM SESSION_VALUES', '');

-- Relational operators of database combo boxes, read once by the template expander.
CREATE TABLE OPERATOREN (ID TEXT PRIMARY KEY, SQL_REPR TEXT, TYPE TEXT);
INSERT INTO OPERATOREN VALUES ('EQ', '=', 'REL');
INSERT INTO OPERATOREN VALUES ('NE', '<>', 'REL');
INSERT INTO OPERATOREN VALUES ('LT', '<', 'REL');
INSERT INTO OPERATOREN VALUES ('LE', '<=', 'REL');
INSERT INTO OPERATOREN VALUES ('GT', '>', 'REL');
INSERT INTO OPERATOREN VALUES ('GE', '>=', 'REL');

-- The data server's catalogue model: the class hierarchy with its closure, the class
-- descriptions and values, and the configurator's static extra information. The sizing pages
-- use none of them, so all are empty; their columns are the ones the data server reads.
CREATE TABLE QNTR_HIERARCHY (QNCR_PARENT TEXT, QNCR_CHILD TEXT, QNCR_SORT INTEGER, QNCR_INDEX INTEGER,
                             QNCR_TYPE TEXT, QNCR_FLAG TEXT);
CREATE TABLE QNTR_SHIERARCHY (QNCR_PARENT TEXT, QNCR_DESCENDANT TEXT, QNCR_DISTANCE INTEGER,
                              QNCR_ISLEAVE INTEGER, QNCR_INDEX INTEGER);
CREATE TABLE QNTR_DESCRIPTION (QNCR_CLASS TEXT, QNCR_ATTRIBUTE TEXT, QNCR_DATATYPE TEXT,
                               QNCR_ID_UNITPROFILES TEXT, QNCR_PATH TEXT, QNCR_SUFFIX TEXT,
                               QNCR_MULTIVALUED INTEGER, QNCR_FORMAT TEXT);
CREATE TABLE QNTR_VALUES (QNCR_CLASS TEXT, QNCR_ATTRIBUTE TEXT, QNCR_VALUE TEXT, QNCR_FLAG INTEGER);
CREATE TABLE STATIC_EXTRA_INFO (ID TEXT, EX_ATTR TEXT, EX_VALUE TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('SQL_STATICEXTRAINFO',
  'SELECT ID, EX_ATTR, EX_VALUE FROM STATIC_EXTRA_INFO ORDER BY ID, EX_ATTR', '');

-- ---- The application database ----
CREATE TABLE CONFIGURATION (KEY TEXT, VALUE TEXT);
INSERT INTO CONFIGURATION VALUES ('PROGRAM_VERSION', '3.1.0');
INSERT INTO CONFIGURATION VALUES ('DRIVE_BASE_DB_VERSION', '1.0.0');
CREATE TABLE ADDITIONAL_NAVIGATION_LINKS (LANGUAGE_ID TEXT, ID TEXT, DICT_ID TEXT, URL TEXT);
CREATE TABLE QUICKSTART_PATHS (LANGUAGE_ID TEXT, FILENAME TEXT);
CREATE TABLE TEXTBLOECKE (ID TEXT, de TEXT, en TEXT);

-- The saved projects of the server mode: one row per project file, written by the stored
-- statements of a save and read back into TEMP.PROJEKTLISTE by the page script.
CREATE TABLE PROJEKTE (DATEINAME TEXT PRIMARY KEY, NAME TEXT, SAVEDATE TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('DELETE_PROJEKT', 'DELETE FROM PROJEKTE WHERE DATEINAME = @FILE', '');
INSERT INTO SQL_IN_VARS VALUES ('DELETE_PROJEKT', '@FILE', 'TEMP.SAVE_FILENAME', 'text', '');
INSERT INTO SQL_STATEMENTS VALUES ('INSERT_PROJEKT',
  'INSERT INTO PROJEKTE (DATEINAME, NAME, SAVEDATE) VALUES (@FILE, @NAME, @DATE)', '');
INSERT INTO SQL_IN_VARS VALUES ('INSERT_PROJEKT', '@FILE', 'TEMP.SAVE_FILENAME', 'text', '');
INSERT INTO SQL_IN_VARS VALUES ('INSERT_PROJEKT', '@NAME', 'PROJECT.NAME', 'text', '');
INSERT INTO SQL_IN_VARS VALUES ('INSERT_PROJEKT', '@DATE', 'PROJECT.SETTINGS.SAVEDATE', 'text', '');

-- ---- The project list's tables ----
INSERT INTO SQL_STATEMENTS VALUES ('TABELLEN_BESCHREIBUNG',
  'SELECT * FROM TABLE_COLUMNS WHERE table_id = @TID ORDER BY col_index', '');
INSERT INTO SQL_IN_VARS VALUES ('TABELLEN_BESCHREIBUNG', '@TID', 'table_id', 'text', 'MASKE');
CREATE TABLE TABLE_COLUMNS (table_id TEXT, col_index INTEGER, width INTEGER, value TEXT, format TEXT,
  col_style TEXT, alternate_col_style TEXT, control_type TEXT, handler TEXT, USE_ASDEF INTEGER,
  header TEXT, HEADER_TOOLTIP TEXT, sort_value TEXT, filter_value TEXT, header_style TEXT);
INSERT INTO TABLE_COLUMNS VALUES ('DRIVES', 0, 30, 'POS', '', 'cell', '', '', '', 2, 'COL_POS', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('DRIVES', 1, 0, 'NAME', '', 'cell', '', 'edit', '', 2, 'COL_NAME', 'TIP_NAME', '1', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('DRIVES', 2, 0, 'MOTOR', '', 'cell', '', '', '', 2, 'COL_MOTOR', '', '', '', 'head');
INSERT INTO DLG_IN_VARS VALUES ('IDD_PROJECTLIST', 'DRIVES_CONTENT', '', 'table', 'DRIVES',
  'DLGDATA.DLGVARS.IDD_PROJECTLIST', '', '', 'DRIVES');

-- ---- Texts: every key the pages show ----
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_PROGRAM_LABEL', 'Mekasto', 'Mekasto');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_START', 'Willkommen bei Mekasto', 'Welcome to Mekasto');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PROJECTLIST', 'Projektverwaltung', 'Project organisation');
INSERT INTO QNTR_DICTIONARY VALUES ('ActiveProject', 'Aktives Projekt:', 'Active project:');
INSERT INTO QNTR_DICTIONARY VALUES ('ActiveAxis', 'Aktive Achse:', 'Active axis:');
INSERT INTO QNTR_DICTIONARY VALUES ('unnamed', 'unbenannt', 'unnamed');
INSERT INTO QNTR_DICTIONARY VALUES ('ProgramVersion', 'Version', 'Version');
INSERT INTO QNTR_DICTIONARY VALUES ('DBVersion', 'Datenbankversion', 'Database version');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_DELETE_PROJECT', 'Projekt loeschen?', 'Delete the project?');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_DELETE_AXIS', 'Achse loeschen?', 'Delete the axis?');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_SELECT_AXIS', 'Bitte eine Achse waehlen.', 'Please select an axis.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_DoubleAxisNames', 'Dieser Achsname ist schon vergeben.', 'This axis name is taken already.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NO_AXISSES', 'Das Projekt hat keine Achsen.', 'The project has no axes.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_OPEN_PROJECT', 'Das Projekt kann nicht geoeffnet werden.', 'The project cannot be opened.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_OPEN_AXIS', 'Die Achse kann nicht geladen werden.', 'The axis cannot be loaded.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_SAVE_FILE', 'Die Datei konnte nicht gespeichert werden.', 'The file could not be saved.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_MAX_SEARCHRESULT_OUT_OF_BOUNDS', 'Die Anzahl der Suchergebnisse muss zwischen 5 und 500 liegen.', 'The number of search results must lie between 5 and 500.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_ROLL_FEED_TABLE_ROWCOUNT_OUT_OF_BOUNDS', 'Die Zeilenzahl muss zwischen 5 und 200 liegen.', 'The number of rows must lie between 5 and 200.');
INSERT INTO QNTR_DICTIONARY VALUES ('ProjectFilterString', 'Projekte (*.%s)|*.%s||', 'Projects (*.%s)|*.%s||');
INSERT INTO QNTR_DICTIONARY VALUES ('XMLProjectFilterString', 'XML-Export (*.xml)|*.xml||', 'XML export (*.xml)|*.xml||');
INSERT INTO QNTR_DICTIONARY VALUES ('AxisFilterString', 'Achsen (*.%s)|*.%s||', 'Axes (*.%s)|*.%s||');
INSERT INTO QNTR_DICTIONARY VALUES ('InsertProjectFile', 'Bitte eine Projektdatei waehlen.', 'Please choose a project file.');
INSERT INTO QNTR_DICTIONARY VALUES ('InsertAxisFile', 'Bitte eine Achsdatei waehlen.', 'Please choose an axis file.');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_OEFFNEN_BUTTON', 'Oeffnen', 'Open');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_SPEICHERN_BUTTON', 'Speichern', 'Save');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_SPEICHERN_UNTER_BUTTON', 'Speichern unter', 'Save as');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EXPORT_SOS_BUTTON', 'Exportieren', 'Export');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_LADEN_BUTTON', 'Achse laden', 'Load axis');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_ANTRIEB_SPEICHERN_BUTTON', 'Achse speichern', 'Save axis');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_POS', 'Nr.', 'No.');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_NAME', 'Achse', 'Axis');
INSERT INTO QNTR_DICTIONARY VALUES ('TIP_NAME', 'Name der Achse', 'Name of the axis');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_MOTOR', 'Motor', 'Motor');
INSERT INTO QNTR_DICTIONARY VALUES ('UNFINISHED_MOTOR', 'nicht ausgewaehlt', 'not selected');
INSERT INTO QNTR_DICTIONARY VALUES ('UNFINISHED_SERIES', '-', '-');
INSERT INTO QNTR_DICTIONARY VALUES ('UNFINISHED_REGULATOR', '-', '-');
INSERT INTO QNTR_DICTIONARY VALUES ('UNFINISHED_ADDITIONAL', '-', '-');
INSERT INTO QNTR_DICTIONARY VALUES ('UNFINISHED_COOLING', '-', '-');
