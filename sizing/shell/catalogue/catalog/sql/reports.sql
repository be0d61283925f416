-- reports.sql - the printed reports: which blocks a report of each print mode has, the commands
-- each block is printed with, and the layout files of the languages.
--
-- A print mode is what an axis has ready: COMPLETE (a drive is selected), NO_DRIVE,
-- NO_MOTION_PROFILE, NO_MECHANICS (an axis only begun: the project and its start), DIRECT (a direct
-- drive selection). MODE is the printout mode of the details family ("COMMON" serves every mode
-- without rows of its own; "ROTATIVE" is the rotary drives'). A block without rows for its mode and
-- print mode takes those of its mode without print mode, then those of COMMON. The project print
-- puts "New Axis Start" before the blocks of each axis.
CREATE TABLE PRINTOUT_BLOCKS (MODE TEXT, TYPE TEXT, LAYOUT_BLOCK TEXT, SEQ INTEGER);
CREATE TABLE PRINTOUT_BLOCK_DESCRIPTION (LAYOUT_BLOCK TEXT, MODE TEXT, TYPE TEXT, COMMAND TEXT, DATA_TYPE TEXT,
  SEQ INTEGER);
CREATE TABLE FormularData (PrintoutMode TEXT, Language TEXT, File TEXT);
CREATE TABLE PRINTOUT_FORMULAR (PrintoutMode TEXT, Language TEXT, File TEXT);

INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'COMPLETE', 'Project Data', 1);
INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'COMPLETE', 'Mechanics Data', 2);
INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'COMPLETE', 'Connection Elements', 3);
INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'COMPLETE', 'Motion Profile', 4);
INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'COMPLETE', 'Selected Drive', 5);
INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'COMPLETE', 'Computed Drive Data', 6);
INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'NO_DRIVE', 'Project Data', 1);
INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'NO_DRIVE', 'Mechanics Data', 2);
INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'NO_DRIVE', 'Connection Elements', 3);
INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'NO_DRIVE', 'Motion Profile', 4);
INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'NO_MOTION_PROFILE', 'Project Data', 1);
INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'NO_MOTION_PROFILE', 'Mechanics Data', 2);
INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'NO_MOTION_PROFILE', 'Connection Elements', 3);
INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'NO_MECHANICS', 'Project Data', 1);
INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'DIRECT', 'Project Data', 1);
INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'DIRECT', 'Selected Drive', 2);
INSERT INTO PRINTOUT_BLOCKS VALUES ('ROTATIVE', 'COMPLETE', 'Project Data', 1);
INSERT INTO PRINTOUT_BLOCKS VALUES ('ROTATIVE', 'COMPLETE', 'Mechanics Data', 2);
INSERT INTO PRINTOUT_BLOCKS VALUES ('ROTATIVE', 'COMPLETE', 'Connection Elements', 3);
INSERT INTO PRINTOUT_BLOCKS VALUES ('ROTATIVE', 'COMPLETE', 'Motion Profile', 4);
INSERT INTO PRINTOUT_BLOCKS VALUES ('ROTATIVE', 'COMPLETE', 'Selected Drive', 5);
INSERT INTO PRINTOUT_BLOCKS VALUES ('ROTATIVE', 'NO_DRIVE', 'Project Data', 1);
INSERT INTO PRINTOUT_BLOCKS VALUES ('ROTATIVE', 'NO_DRIVE', 'Mechanics Data', 2);
INSERT INTO PRINTOUT_BLOCKS VALUES ('ROTATIVE', 'NO_DRIVE', 'Connection Elements', 3);
INSERT INTO PRINTOUT_BLOCKS VALUES ('ROTATIVE', 'NO_DRIVE', 'Motion Profile', 4);
INSERT INTO PRINTOUT_BLOCKS VALUES ('ROTATIVE', 'NO_MOTION_PROFILE', 'Project Data', 1);
INSERT INTO PRINTOUT_BLOCKS VALUES ('ROTATIVE', 'NO_MOTION_PROFILE', 'Mechanics Data', 2);
INSERT INTO PRINTOUT_BLOCKS VALUES ('ROTATIVE', 'NO_MOTION_PROFILE', 'Connection Elements', 3);
INSERT INTO PRINTOUT_BLOCKS VALUES ('ROTATIVE', 'NO_MECHANICS', 'Project Data', 1);
INSERT INTO PRINTOUT_BLOCKS VALUES ('ROTATIVE', 'DIRECT', 'Project Data', 1);
INSERT INTO PRINTOUT_BLOCKS VALUES ('ROTATIVE', 'DIRECT', 'Selected Drive', 2);

INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Project Data', 'COMMON', '', 'Block Header', 'Project Data', 1);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Project Data', 'COMMON', '', 'Project Data', 'Project Data', 2);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Project Data', 'COMMON', '', 'Thin Empty Line', '', 3);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Project Data', 'COMMON', '', 'Adress Header', '', 4);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Project Data', 'COMMON', '', 'Adress Data', '', 5);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Project Data', 'COMMON', '', 'Thin Empty Line', '', 6);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Project Data', 'COMMON', '', 'Additional Text', '', 7);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Project Data', 'COMMON', '', 'Empty Line', '', 8);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('New Axis Start', 'COMMON', '', 'Block Header', 'New Axis Start', 1);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('New Axis Start', 'COMMON', '', 'New Axis Data', 'New Axis Data', 2);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('New Axis Start', 'COMMON', '', 'Drawing Application', '', 3);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('New Axis Start', 'COMMON', '', 'Empty Line', '', 4);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Mechanics Data', 'COMMON', '', 'Block Header', 'Mechanics Data', 1);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Mechanics Data', 'COMMON', '', 'Data Line', 'Mechanics Data', 2);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Mechanics Data', 'COMMON', '', 'Empty Line', '', 3);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Connection Elements', 'COMMON', '', 'Block Header', 'Connection Elements', 1);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Connection Elements', 'COMMON', '', 'Data Line', 'Connection Elements', 2);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Connection Elements', 'COMMON', '', 'Empty Line', '', 3);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Motion Profile', 'COMMON', '', 'Block Header', 'Motion Profile', 1);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Motion Profile', 'COMMON', '', 'Data Line', 'Motion Profile Total', 2);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Motion Profile', 'COMMON', '', 'Thin Empty Line', '', 3);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Motion Profile', 'COMMON', '', 'Table Title8', 'Title Motion Profile', 4);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Motion Profile', 'COMMON', '', 'Table Data8', 'Motion Profile', 5);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Motion Profile', 'COMMON', '', 'Thin Empty Line', '', 6);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Motion Profile', 'COMMON', '', 'Drawing Motion Profile', 'Motion Profile', 7);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Motion Profile', 'COMMON', '', 'Empty Line', '', 8);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Selected Drive', 'COMMON', '', 'Block Header', 'Selected Drive', 1);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Selected Drive', 'COMMON', '', 'Data Line', 'Selected Drive', 2);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Selected Drive', 'COMMON', '', 'Thin Empty Line', '', 3);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Selected Drive', 'COMMON', '', 'Simple Title', 'Characteristic Line', 4);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Selected Drive', 'COMMON', '', 'Drawing Characteristic Line', 'Characteristic Line', 5);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Selected Drive', 'COMMON', '', 'Empty Line', '', 6);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Computed Drive Data', 'COMMON', '', 'Block Header', 'Computed Drive Data', 1);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Computed Drive Data', 'COMMON', '', 'Data Line', 'Computed Drive Data', 2);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Computed Drive Data', 'COMMON', '', 'Data Line', 'Detailed Values', 3);
INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Computed Drive Data', 'COMMON', '', 'Empty Line', '', 4);

-- The layouts, found in the program's folders.
INSERT INTO PRINTOUT_FORMULAR VALUES ('COMMON', 'EN', 'catalog\System\REPORTS\report_en.xml');
INSERT INTO PRINTOUT_FORMULAR VALUES ('COMMON', 'DE', 'catalog\System\REPORTS\report_de.xml');
INSERT INTO FormularData VALUES ('ROTATIVE', 'EN', 'catalog\System\REPORTS\report_en.xml');
INSERT INTO FormularData VALUES ('ROTATIVE', 'DE', 'catalog\System\REPORTS\report_de.xml');

-- The report's own texts; the rows' values bring theirs from the pages.
INSERT INTO QNTR_DICTIONARY VALUES ('Block Project Data', 'Projektdaten', 'Project data');
INSERT INTO QNTR_DICTIONARY VALUES ('Block New Axis Start', 'Achse', 'Axis');
INSERT INTO QNTR_DICTIONARY VALUES ('Block Mechanics Data', 'Mechanik', 'Mechanics');
INSERT INTO QNTR_DICTIONARY VALUES ('Block Connection Elements', 'Übertragungselemente', 'Connection elements');
INSERT INTO QNTR_DICTIONARY VALUES ('Block Motion Profile', 'Bewegungsprofil', 'Motion profile');
INSERT INTO QNTR_DICTIONARY VALUES ('Block Selected Drive', 'Gewählter Antrieb', 'Selected drive');
INSERT INTO QNTR_DICTIONARY VALUES ('Block Computed Drive Data', 'Berechnete Antriebsdaten', 'Computed drive data');
INSERT INTO QNTR_DICTIONARY VALUES ('Title Characteristic Line', 'Drehzahl-Drehmoment-Kennlinie', 'Speed-torque characteristic');
INSERT INTO QNTR_DICTIONARY VALUES ('project name', 'Projekt', 'Project');
INSERT INTO QNTR_DICTIONARY VALUES ('axis name', 'Achse', 'Axis');
INSERT INTO QNTR_DICTIONARY VALUES ('UserAdress', 'Anwender', 'User');
INSERT INTO QNTR_DICTIONARY VALUES ('OrderingAdress', 'Vertrieb', 'Sales');
INSERT INTO QNTR_DICTIONARY VALUES ('Name', 'Name', 'Name');
INSERT INTO QNTR_DICTIONARY VALUES ('Contact', 'Ansprechpartner', 'Contact');
INSERT INTO QNTR_DICTIONARY VALUES ('Street', 'Straße', 'Street');
INSERT INTO QNTR_DICTIONARY VALUES ('Zip-Code', 'Postleitzahl', 'Postcode');
INSERT INTO QNTR_DICTIONARY VALUES ('City', 'Ort', 'City');
INSERT INTO QNTR_DICTIONARY VALUES ('Country', 'Land', 'Country');
INSERT INTO QNTR_DICTIONARY VALUES ('Phone', 'Telefon', 'Phone');
INSERT INTO QNTR_DICTIONARY VALUES ('Fax', 'Fax', 'Fax');
INSERT INTO QNTR_DICTIONARY VALUES ('EMail', 'E-Mail', 'E-mail');
INSERT INTO QNTR_DICTIONARY VALUES ('AdditionalText', 'Zusätzliche Angaben:', 'Additional information:');
INSERT INTO QNTR_DICTIONARY VALUES ('Mechanics', 'Mechanik', 'Mechanics');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_DRUCKEN_BUTTON', 'Achse drucken (PDF)', 'Print the axis (PDF)');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_DRUCKANSICHT_BUTTON', 'Druckansicht der Achse', 'Print preview of the axis');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_PROJEKT_DRUCKEN_BUTTON', 'Projekt drucken (PDF)', 'Print the project (PDF)');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_PROJEKT_DRUCKVORSCHAU_BUTTON', 'Druckansicht des Projekts', 'Print preview of the project');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_REPORT_PDF', 'Bericht öffnen (PDF)', 'Open the report (PDF)');

-- A block of an axis names its mechanics kind and motion profile by their class, as the axis keeps
-- them: the class names get the texts the application selection shows for them.
INSERT INTO QNTR_DICTIONARY SELECT A.ID, D.de, D.en FROM APPLICATION_DATA A
  JOIN QNTR_DICTIONARY D ON D.ID = A.DICT_ID WHERE A.ID NOT IN (SELECT ID FROM QNTR_DICTIONARY);
