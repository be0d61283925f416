-- techdb.sql - the technical database of the selection library: its tables and an invented range.
--
-- The range: three sizes of one synchronous servo motor family (SMQ), two drive controllers
-- (DQC), one supply unit (DQV), one holding brake (pseudo type code "BREMSE-LB09") and one fan
-- ("LUEFTER-LF09"), with figures that fit together (a controller's current covers the motors it
-- is offered for, the brake holds more than the standstill torque of the motors that carry it).
-- These family codes are the project's own and are none of the codes the selection rules
-- configure. Beside them, two kit motors of the third kit family of productcodes.ini (stored
-- under JQD, one of them a high-speed variant) and kit parts under QXP, whose data the
-- selection data of the kit motors read.
--
-- Type codes: motor "SMQ071B-0300-1": size (6), length (1), "-", rated speed in 1/min (4), "-",
-- brake (1: holding brake, 0: none). Controller "DQC010-1-NN": family and current class (6),
-- "-", version (1), "-", options (2). Supply "DQV120-1": family and power class (6), "-",
-- version (1). Values stored under patterns hold "_" in the fields they do not depend on.
--
-- Text columns compare exactly, so item names and flags are spelt as the readers ask for them.

-- The version of this range, which the program's about page names (SQLite's user_version).
PRAGMA user_version = 1;

-- ---- the values and their definitions ----

CREATE TABLE TECHDATDEFINITIONMASTER (
  TDID INTEGER PRIMARY KEY,
  PRODUKTGRUPPE TEXT,
  DATENART TEXT,
  ZUSATZKOMPONENTE TEXT
);

CREATE TABLE TECHDATDETAILDATEN (
  TDID INTEGER NOT NULL,
  LFDNR INTEGER NOT NULL,
  NAME TEXT,
  SYMBOL TEXT,
  EINHEIT TEXT,
  NKS TEXT,
  SERCOSID TEXT,
  DEFINITION TEXT,
  DEFINITION_E TEXT,
  HFOLGE INTEGER,
  UFOLGE INTEGER,
  KILLED TEXT,
  ABHAENGIGVONFELDNUMMER TEXT,
  TYPENSCHLUESSEL TEXT,
  WERTEBEREICH TEXT,
  TELMVORN TEXT,
  Generation TEXT,
  VORNNET TEXT,
  Typenschilder TEXT,
  Auswahldaten TEXT,
  Tarvel TEXT,
  Kundendienst TEXT,
  Dokumentation TEXT,
  Entwicklung TEXT,
  Feedbackdaten TEXT,
  Fertigungsdaten TEXT,
  QUINALOG TEXT,
  QUINBEZEICHNUNG TEXT,
  QUINREIHENFOLGE INTEGER,
  PRIMARY KEY (TDID, LFDNR)
);

CREATE TABLE TECHNISCHEDATEN (
  TYPENSCHLUESSEL TEXT NOT NULL,
  TDID INTEGER NOT NULL,
  LFDNR INTEGER NOT NULL,
  ZUSATZKOMPONENTE TEXT,
  WERT TEXT,
  SCHEITEL TEXT,
  Status TEXT,
  "DSÄ" TEXT,
  "NSÄ" TEXT
);
CREATE INDEX TECHNISCHEDATEN_ITEM ON TECHNISCHEDATEN (TDID, LFDNR);
-- Indexes for the joins; no reader's result depends on which of them the database uses.
CREATE INDEX TECHNISCHEDATEN_ITEM_CODE ON TECHNISCHEDATEN (TDID, LFDNR, TYPENSCHLUESSEL);
CREATE INDEX TECHDATDETAILDATEN_ITEM ON TECHDATDETAILDATEN (TDID, LFDNR);
-- Indexes for the readers' filters on the type code: the exact code, and the range test ahead of
-- matching a code against the stored patterns (LIKE compares ASCII letters without case). The
-- library adds both to a database that lacks them.
CREATE INDEX TECHNISCHEDATEN_CODE ON TECHNISCHEDATEN (TYPENSCHLUESSEL);
CREATE INDEX TECHNISCHEDATEN_CODE_NOCASE ON TECHNISCHEDATEN (TYPENSCHLUESSEL COLLATE NOCASE);

-- ---- type-code structure ----

CREATE TABLE KURZTYPEN (
  KURZTYPE TEXT PRIMARY KEY,
  STATUS TEXT,
  GERAETETYP TEXT,
  MASKETYPENSCHLUESSEL TEXT
);

CREATE TABLE TYPENSCHLUESSELDEFINITION (
  KURZTYPE TEXT,
  FELDNUMMER INTEGER,
  FELDBEGINN INTEGER,
  FELDLAENGE INTEGER
);

CREATE TABLE VARIANTENDEFINITION (
  KURZTYPE TEXT,
  FELDNUMMER INTEGER,
  FELDINHALT TEXT
);

CREATE TABLE TYPENSCHLUESSEL (TYPENSCHLUESSEL TEXT);

CREATE TABLE TechnischeDatenKurztypen (Kurztype TEXT);

CREATE TABLE TECHDATHS (KURZTYPE TEXT);

-- ---- descriptive tables ----

CREATE TABLE SERCOSIDS (
  SERCOSID TEXT PRIMARY KEY,
  Bezeichnung_G TEXT,
  Bezeichnung_E TEXT
);

CREATE TABLE ZUSATZKOMPONENTE (
  TYPENSCHLUESSEL TEXT,
  ZUSATZKOMPONENTE TEXT
);

CREATE TABLE TECHDATEMAIL (
  PRODUKTGRUPPE TEXT,
  EMAIL TEXT
);

CREATE TABLE translation (
  SCHLUESSEL TEXT PRIMARY KEY,
  GERMAN TEXT,
  ENGLISH TEXT
);

-- ---- combinations of motors, controllers and supplies ----

CREATE TABLE ZUORDNUNG (
  REGLERKURZTYPE TEXT,
  MOTORKURZTYPE TEXT,
  ANTRIEBSFAMILIE TEXT
);

CREATE TABLE LOGIK_SR (
  MOTORKURZTYPE TEXT,
  REGELGERAET TEXT,
  ANTRIEBSFAMILIE TEXT,
  SPANNUNG TEXT,
  TAKTFREQUENZ TEXT,
  MS TEXT
);

CREATE TABLE LOGIK_SL (
  MOTORKURZTYPE TEXT,
  REGELGERAET TEXT,
  SPANNUNG TEXT,
  TAKTFREQUENZ TEXT,
  MS TEXT
);

CREATE TABLE VERSORGUNG (
  TS TEXT,
  KT TEXT
);

CREATE TABLE FREMDREGLER (
  TYPENSCHLUESSEL TEXT,
  USER TEXT
);

CREATE TABLE FREMDVERSORGUNG (
  TYPENSCHLUESSEL TEXT,
  USER TEXT
);

-- ---- maintenance ----

CREATE TABLE TECHDATANWENDER (
  NAME TEXT,
  PRODGRUPPE TEXT,
  LAENGEKURZTYPE INTEGER
);

CREATE TABLE TECHDATPROTOKOLL (
  TYPENSCHLUESSEL TEXT,
  TDID INTEGER,
  LFDNR INTEGER,
  TEXT TEXT,
  DATUM TEXT,
  NAME TEXT
);

-- ==== the invented range ====

INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (1, 'SMQ', 'Motordaten', 'N/A'),
  (2, 'SMQ', 'Wicklungsdaten', 'N/A'),
  (3, 'DQC', 'Reglerdaten', 'N/A'),
  (4, 'DQV', 'Versorgungsdaten', 'N/A'),
  (5, 'BREMSE', 'Bremsendaten', 'N/A'),
  (6, 'LUEFTER', 'Luefterdaten', 'N/A'),
  (7, 'JQD', 'Motordaten', 'N/A'),
  (8, 'QXP', 'Teiledaten', 'N/A');

-- Motor data independent of the winding (depend on field 1, size, and field 2, length).
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, KILLED, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, WERTEBEREICH, TELMVORN, Generation,
    VORNNET, Typenschilder, Auswahldaten, Tarvel, Kundendienst, Dokumentation, Entwicklung, Feedbackdaten,
    Fertigungsdaten, QUINALOG, QUINBEZEICHNUNG, QUINREIHENFOLGE) VALUES
  (1, 1, 'M_0', 'M0', 'Nm', '1', 'S-0-0111', 'Stillstandsdrehmoment', 'Standstill torque',
    10, 1, NULL, '1,2', 'SMQ___A', NULL, NULL, NULL, 'X', 'X', 'X', NULL, NULL, 'X', NULL, NULL, NULL, 'K', 'Stillstandsmoment', 1),
  (1, 2, 'M_max', 'Mmax', 'Nm', '1', NULL, 'Maximales Drehmoment', 'Maximum torque',
    10, 2, NULL, '1,2', 'SMQ___B', NULL, NULL, NULL, 'X', NULL, 'X', NULL, NULL, 'X', NULL, NULL, NULL, 'K', 'Maximalmoment', 2),
  (1, 3, 'J_ROT', 'Jrot', 'kgm²', '5', NULL, 'Rotorträgheitsmoment', 'Rotor moment of inertia',
    20, 1, NULL, '1,2', 'SMQ___C', NULL, NULL, NULL, 'X', NULL, 'X', NULL, NULL, 'X', NULL, NULL, NULL, 'K', 'Trägheitsmoment', 3),
  (1, 4, 'n_max_mech', 'nmax', '1/min', '0', NULL, 'Maximale mechanische Drehzahl', 'Maximum mechanical speed',
    20, 2, NULL, '1', 'SMQ___D', NULL, NULL, NULL, 'X', NULL, 'X', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (1, 5, 'T_th', 'Tth', 'min', '0', NULL, 'Thermische Zeitkonstante', 'Thermal time constant',
    30, 1, NULL, '1,2', 'SMQ___E', NULL, NULL, NULL, 'X', NULL, 'X', NULL, NULL, NULL, 'X', NULL, NULL, NULL, NULL, NULL),
  (1, 6, 'dT_Wicklung', 'dT', 'K', '0', NULL, 'Zulässige Übertemperatur der Wicklung', 'Permissible winding temperature rise',
    30, 2, NULL, '', 'SMQ___F', NULL, NULL, NULL, 'X', NULL, 'X', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (1, 7, 'm_Motor', 'm', 'kg', '1', NULL, 'Masse', 'Mass',
    40, 1, NULL, '1,2,4', 'SMQ___G', NULL, NULL, NULL, 'X', 'X', NULL, NULL, NULL, 'X', NULL, NULL, NULL, 'K', 'Masse', 4),
  (1, 8, 'Bremse', NULL, NULL, '-', NULL, 'Haltebremse', 'Holding brake',
    50, 1, NULL, '1,4', 'SMQ___H', NULL, NULL, NULL, 'X', NULL, 'X', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (1, 9, 'AWL-Status', NULL, NULL, '-', NULL, 'Status in der Auswahlliste', 'Status in the selection list',
    90, 1, NULL, '1,2,3', 'SMQ___I', 'Aktiv;Inaktiv;Planung', NULL, NULL, NULL, NULL, 'X', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (1, 10, 'M_0_alt', 'M0', 'Nm', '1', NULL, 'Stillstandsdrehmoment (entfallen)', 'Standstill torque (removed)',
    90, 2, 'X', '1,2', 'SMQ___J', NULL, NULL, NULL, 'X', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (1, 11, 'Luefter', NULL, NULL, '-', NULL, 'Lüfter', 'Fan',
    50, 2, NULL, '1,2,3', 'SMQ___S', NULL, NULL, NULL, 'X', NULL, 'X', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (1, 12, 'ICL', NULL, NULL, '-', NULL, 'Isolierstoffklasse', 'Insulation class',
    50, 3, NULL, '1,2,3', 'SMQ___T', NULL, NULL, NULL, 'X', NULL, 'X', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);

-- Winding data (depend on size, length and rated speed).
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, KILLED, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, TELMVORN, VORNNET, Typenschilder, Auswahldaten,
    Dokumentation, QUINALOG, QUINBEZEICHNUNG, QUINREIHENFOLGE) VALUES
  (2, 1, 'n_nenn', 'nN', '1/min', '0', NULL, 'Nenndrehzahl', 'Rated speed',
    60, 1, NULL, '1,2,3', 'SMQ___K', NULL, 'X', 'X', 'X', 'X', 'K', 'Nenndrehzahl', 5),
  (2, 2, 'I_0', 'I0', 'A', '2', 'S-0-0111', 'Stillstandsstrom', 'Standstill current',
    60, 2, NULL, '1,2,3', 'SMQ___L', NULL, 'X', 'X', 'X', 'X', 'K', 'Stillstandsstrom', 6),
  (2, 3, 'I_max', 'Imax', 'A', '2', 'S-0-0109', 'Maximaler Strom', 'Maximum current',
    60, 3, NULL, '1,2,3', 'SMQ___M', NULL, 'X', NULL, 'X', 'X', NULL, NULL, NULL),
  (2, 4, 'K_T', 'Kt', 'Nm/A', '3', NULL, 'Drehmomentkonstante', 'Torque constant',
    70, 1, NULL, '1,2,3', 'SMQ___N', '1', 'X', NULL, 'X', NULL, NULL, NULL, NULL),
  (2, 5, 'K_T_20', 'Kt', 'Nm/A', '3', NULL, 'Drehmomentkonstante bei 20 °C', 'Torque constant at 20 °C',
    70, 2, NULL, '1,2,3', 'SMQ___O', '2', 'X', NULL, 'X', NULL, NULL, NULL, NULL),
  (2, 6, 'K_E', 'Ke', 'V/1000min-1', '1', NULL, 'Spannungskonstante', 'Voltage constant',
    70, 3, NULL, '1,2,3', 'SMQ___P', NULL, 'X', NULL, 'X', NULL, NULL, NULL, NULL),
  (2, 7, 'R_UV', 'R12', 'Ohm', '2', NULL, 'Wicklungswiderstand (Strang-Strang)', 'Winding resistance (line to line)',
    80, 1, NULL, '1,2,3', 'SMQ___Q', NULL, 'X', NULL, 'X', NULL, NULL, NULL, NULL),
  (2, 8, 'L_UV', 'L12', 'mH', '2', NULL, 'Wicklungsinduktivität (Strang-Strang)', 'Winding inductance (line to line)',
    80, 2, NULL, '1,2,3', 'SMQ___R', NULL, 'X', NULL, 'X', NULL, NULL, NULL, NULL);

-- Drive controllers.
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Typenschilder, Auswahldaten, Dokumentation,
    QUINALOG, QUINBEZEICHNUNG, QUINREIHENFOLGE) VALUES
  (3, 1, 'I_nenn', 'IN', 'A', '1', 'P-0-4046', 'Dauerstrom', 'Continuous current', 10, 1, '1', 'DQC___A', 'X', 'X', NULL, 'X', 'R', 'Dauerstrom', 1),
  (3, 2, 'I_max', 'Imax', 'A', '1', 'S-0-0110', 'Spitzenstrom', 'Peak current', 10, 2, '1', 'DQC___B', 'X', 'X', NULL, 'X', 'R', 'Spitzenstrom', 2),
  (3, 3, 'U_DC_nenn', 'UDC', 'V', '0', NULL, 'Nennspannung des Zwischenkreises', 'Rated DC bus voltage', 20, 1, '', 'DQC___C', 'X', NULL, NULL, NULL, NULL, NULL, NULL),
  (3, 4, 'f_PWM', 'fPWM', 'kHz', '0', 'P-0-4011', 'Taktfrequenz', 'PWM frequency', 20, 2, '1,2', 'DQC___D', 'X', NULL, NULL, NULL, NULL, NULL, NULL),
  (3, 5, 'P_V', 'PV', 'W', '0', NULL, 'Verlustleistung bei Dauerstrom', 'Power loss at continuous current', 30, 1, '1', 'DQC___E', 'X', NULL, NULL, 'X', NULL, NULL, NULL),
  (3, 6, 'Geraetekennung', NULL, NULL, '-', 'P-0-3000', 'Gerätekennung', 'Device identification', 40, 1, '', 'DQC___F', 'X', NULL, NULL, NULL, NULL, NULL, NULL);

-- Supply unit.
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Typenschilder, Auswahldaten, Dokumentation) VALUES
  (4, 1, 'P_DC', 'PDC', 'kW', '1', NULL, 'Dauerleistung des Zwischenkreises', 'Continuous DC bus power', 10, 1, '1', 'DQV___A', 'X', 'X', NULL, 'X'),
  (4, 2, 'P_max', 'Pmax', 'kW', '1', NULL, 'Spitzenleistung', 'Peak power', 10, 2, '1', 'DQV___B', 'X', NULL, NULL, 'X'),
  (4, 3, 'U_DC', 'UDC', 'V', '0', NULL, 'Zwischenkreisspannung', 'DC bus voltage', 20, 1, '1', 'DQV___C', 'X', NULL, NULL, NULL),
  (4, 4, 'W_BR', 'WBR', 'kWs', '1', NULL, 'Bremsenergie des Bremswiderstands', 'Energy of the braking resistor', 20, 2, '1, 2', 'DQV___D', 'X', NULL, NULL, NULL);

-- Holding brake.
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten, Dokumentation) VALUES
  (5, 1, 'M_Br', 'MBr', 'Nm', '1', NULL, 'Haltemoment der Bremse', 'Holding torque of the brake', 10, 1, '', 'BREMSE', 'X', 'X', 'X'),
  (5, 2, 'J_Br', 'JBr', 'kgm²', '5', NULL, 'Trägheitsmoment der Bremse', 'Moment of inertia of the brake', 10, 2, '', 'BREMSE', 'X', 'X', 'X'),
  (5, 3, 't_Br_auf', 't1', 'ms', '0', NULL, 'Lüftzeit', 'Release time', 20, 1, '', 'BREMSE', 'X', 'X', NULL),
  (5, 4, 'P_Br', 'PBr', 'W', '1', NULL, 'Leistungsaufnahme der Bremse', 'Power consumption of the brake', 20, 2, '', 'BREMSE', 'X', 'X', 'X');

-- Motor values: SMQ071B (small), SMQ092C (medium), SMQ112D (large). Torque, current and constants
-- agree: M0 = Kt * I0, Ke (V per 1000 1/min) is about 60.5 * Kt for a sinusoidal winding.
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('SMQ071B-____-_', 1, 1, 'N/A', '4.0', NULL, 'F'),
  ('SMQ071B-____-_', 1, 2, 'N/A', '14.5', NULL, 'F'),
  ('SMQ071B-____-_', 1, 3, 'N/A', '0.00042', NULL, 'F'),
  ('SMQ071_-____-_', 1, 4, 'N/A', '9000', NULL, 'F'),
  ('SMQ071B-____-_', 1, 5, 'N/A', '28', NULL, 'F'),
  ('SMQ%', 1, 6, 'N/A', '100', NULL, 'F'),
  ('SMQ071B-____-0', 1, 7, 'N/A', '4.6', NULL, 'F'),
  ('SMQ071B-____-1', 1, 7, 'N/A', '5.1', NULL, 'F'),
  ('SMQ071_-____-1', 1, 8, 'N/A', 'LB09', NULL, 'F'),
  ('SMQ071B-3000-_', 1, 9, 'N/A', 'Aktiv', NULL, 'F'),
  ('SMQ071B-6000-_', 1, 9, 'N/A', 'Planung', NULL, 'F'),
  ('SMQ071B-3000-_', 2, 1, 'N/A', '3000', NULL, 'F'),
  ('SMQ071B-3000-_', 2, 2, 'N/A', '2.8', '3.96', 'F'),
  ('SMQ071B-3000-_', 2, 3, 'N/A', '11.2', '15.84', 'F'),
  ('SMQ071B-3000-_', 2, 4, 'N/A', '1.43', NULL, 'F'),
  ('SMQ071B-3000-_', 2, 5, 'N/A', '1.48', NULL, 'F'),
  ('SMQ071B-3000-_', 2, 6, 'N/A', '86.5', NULL, 'F'),
  ('SMQ071B-3000-_', 2, 7, 'N/A', '3.10', NULL, 'F'),
  ('SMQ071B-3000-_', 2, 8, 'N/A', '14.8', NULL, 'F'),
  ('SMQ071B-6000-_', 2, 1, 'N/A', '6000', NULL, 'F'),
  ('SMQ071B-6000-_', 2, 2, 'N/A', '5.6', '7.92', 'F'),
  ('SMQ071B-6000-_', 2, 3, 'N/A', '22.4', '31.68', 'F'),
  ('SMQ071B-6000-_', 2, 4, 'N/A', '0.71', NULL, 'F'),
  ('SMQ071B-6000-_', 2, 5, 'N/A', '0.74', NULL, 'F'),
  ('SMQ071B-6000-_', 2, 6, 'N/A', '43.2', NULL, 'F'),
  ('SMQ071B-6000-_', 2, 7, 'N/A', '0.78', NULL, 'F'),
  ('SMQ071B-6000-_', 2, 8, 'N/A', '3.70', NULL, 'F'),

  ('SMQ092C-____-_', 1, 1, 'N/A', '9.5', NULL, 'F'),
  ('SMQ092C-____-_', 1, 2, 'N/A', '32.0', NULL, 'F'),
  ('SMQ092C-____-_', 1, 3, 'N/A', '0.00165', NULL, 'F'),
  ('SMQ092_-____-_', 1, 4, 'N/A', '6000', NULL, 'F'),
  ('SMQ092C-____-_', 1, 5, 'N/A', '38', NULL, 'F'),
  ('SMQ092C-____-0', 1, 7, 'N/A', '8.9', NULL, 'F'),
  ('SMQ092C-____-1', 1, 7, 'N/A', '9.8', NULL, 'F'),
  ('SMQ092_-____-1', 1, 8, 'N/A', 'LB09', NULL, 'F'),
  ('SMQ092_-____-_', 1, 11, 'N/A', 'LF09', NULL, 'F'),
  ('SMQ092_-____-_', 1, 12, 'N/A', 'F', NULL, 'F'),
  ('SMQ092C-3000-_', 1, 9, 'N/A', 'Aktiv', NULL, 'F'),
  ('SMQ092C-3000-_', 2, 1, 'N/A', '3000', NULL, 'F'),
  ('SMQ092C-3000-_', 2, 2, 'N/A', '6.0', '8.49', 'F'),
  ('SMQ092C-3000-_', 2, 3, 'N/A', '22.0', '31.11', 'F'),
  ('SMQ092C-3000-_', 2, 4, 'N/A', '1.58', NULL, 'F'),
  ('SMQ092C-3000-_', 2, 5, 'N/A', '1.64', NULL, 'F'),
  ('SMQ092C-3000-_', 2, 6, 'N/A', '95.6', NULL, 'F'),
  ('SMQ092C-3000-_', 2, 7, 'N/A', '1.05', NULL, 'F'),
  ('SMQ092C-3000-_', 2, 8, 'N/A', '7.90', NULL, 'F'),

  ('SMQ112D-____-_', 1, 1, 'N/A', '21.0', NULL, 'F'),
  ('SMQ112D-____-_', 1, 2, 'N/A', '68.0', NULL, 'F'),
  ('SMQ112D-____-_', 1, 3, 'N/A', '0.00610', NULL, 'F'),
  ('SMQ112_-____-_', 1, 4, 'N/A', '4500', NULL, 'F'),
  ('SMQ112D-____-_', 1, 5, 'N/A', '52', NULL, 'F'),
  ('SMQ112D-____-0', 1, 7, 'N/A', '17.5', NULL, 'F'),
  ('SMQ112D-____-1', 1, 7, 'N/A', '19.4', NULL, 'F'),
  ('SMQ112D-2000-_', 1, 9, 'N/A', 'Aktiv', NULL, 'F'),
  ('SMQ112D-2000-_', 2, 1, 'N/A', '2000', NULL, 'F'),
  ('SMQ112D-2000-_', 2, 2, 'N/A', '10.5', '14.85', 'F'),
  ('SMQ112D-2000-_', 2, 3, 'N/A', '38.0', '53.74', 'F'),
  ('SMQ112D-2000-_', 2, 4, 'N/A', '2.00', NULL, 'F'),
  ('SMQ112D-2000-_', 2, 5, 'N/A', '2.08', NULL, 'F'),
  ('SMQ112D-2000-_', 2, 6, 'N/A', '121.0', NULL, 'F'),
  ('SMQ112D-2000-_', 2, 7, 'N/A', '0.62', NULL, 'F'),
  ('SMQ112D-2000-_', 2, 8, 'N/A', '6.40', NULL, 'F');

-- Controllers: DQC010 (10 A continuous, 30 A peak) and DQC025 (25 A, 62.5 A); the peak values
-- for the liquid-cooled option "LK" are higher.
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('DQC010-_-__', 3, 1, 'N/A', '10.0', '14.1', 'F'),
  ('DQC010-_-__', 3, 2, 'N/A', '30.0', '42.4', 'F'),
  ('DQC010-_-__', 3, 2, 'LK', '36.0', '50.9', 'F'),
  ('DQC%', 3, 3, 'N/A', '540', NULL, 'F'),
  ('DQC010-1-__', 3, 4, 'N/A', '8', NULL, 'F'),
  ('DQC010-_-__', 3, 5, 'N/A', '160', NULL, 'F'),
  ('DQC025-_-__', 3, 1, 'N/A', '25.0', '35.4', 'F'),
  ('DQC025-_-__', 3, 2, 'N/A', '62.5', '88.4', 'F'),
  ('DQC025-_-__', 3, 2, 'LK', '75.0', '106.1', 'F'),
  ('DQC025-1-__', 3, 4, 'N/A', '4', NULL, 'F'),
  ('DQC025-_-__', 3, 5, 'N/A', '390', NULL, 'F'),
  ('DQC%', 3, 6, 'N/A', '0001', NULL, 'F');

-- Supply unit DQV120: 12 kW continuous, 36 kW peak at 540 V.
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('DQV120-_', 4, 1, 'N/A', '12.0', NULL, 'F'),
  ('DQV120-_', 4, 2, 'N/A', '36.0', NULL, 'F'),
  ('DQV120-_', 4, 3, 'N/A', '540', NULL, 'F'),
  ('DQV120-_', 4, 4, 'N/A', '1.5', NULL, 'F');

-- Holding brake LB09: 9 Nm, above the standstill torques of SMQ071 and SMQ092 that carry it.
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('BREMSE-LB09', 5, 1, 'N/A', '9.0', NULL, 'F'),
  ('BREMSE-LB09', 5, 2, 'N/A', '0.00007', NULL, 'F'),
  ('BREMSE-LB09', 5, 3, 'N/A', '35', NULL, 'F'),
  ('BREMSE-LB09', 5, 4, 'N/A', '12.0', NULL, 'F');

-- Fan LF09 of SMQ092: its insulation class gives way to the motor's own.
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (6, 1, 'V_L', 'V', 'm³/h', '0', NULL, 'Luftvolumenstrom', 'Air flow', 10, 1, '', 'LUEFTER', 'X', 'X'),
  (6, 2, 'P_L', 'PL', 'W', '0', NULL, 'Leistungsaufnahme des Lüfters', 'Power consumption of the fan', 10, 2, '', 'LUEFTER', 'X', 'X'),
  (6, 3, 'ICL', NULL, NULL, '-', NULL, 'Isolierstoffklasse des Lüfters', 'Insulation class of the fan', 20, 1, '', 'LUEFTER', 'X', 'X');

INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('LUEFTER-LF09', 6, 1, 'N/A', '410', NULL, 'F'),
  ('LUEFTER-LF09', 6, 2, 'N/A', '38', NULL, 'F'),
  ('LUEFTER-LF09', 6, 3, 'N/A', 'B', NULL, 'F');

-- The kit motors QXZ4N1 (standard) and QXZ4H1 (high speed), stored under JQD; items marked
-- Generation "2" are the only ones the high-speed variant reads.
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, Generation, VORNNET, Auswahldaten) VALUES
  (7, 1, 'M_0', 'M0', 'Nm', '1', NULL, 'Stillstandsdrehmoment', 'Standstill torque', 10, 1, '1', 'JQD___A', NULL, 'X', 'X'),
  (7, 2, 'n_nenn', 'nN', '1/min', '0', NULL, 'Nenndrehzahl', 'Rated speed', 10, 2, '1', 'JQD___B', '2', 'X', 'X'),
  (7, 3, 'AWL-Status', NULL, NULL, '-', NULL, 'Status in der Auswahlliste', 'Status in the selection list', 90, 1, '1', 'JQD___C', NULL, NULL, 'X'),
  (7, 4, 'AWL-Sonder', NULL, NULL, '-', NULL, 'Sonderprodukt', 'Special product', 90, 2, '1', 'JQD___D', '2', NULL, 'X'),
  (7, 5, 'K_F_Luefter', 'kF', NULL, '2', NULL, 'Lüfterfaktor', 'Fan factor', 30, 1, '1', 'JQD___E', NULL, 'X', 'X');

INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('JQD4N10-____-_', 7, 1, 'N/A', '12.0', NULL, 'F'),
  ('JQD4N10-____-_', 7, 2, 'N/A', '3000', NULL, 'F'),
  ('JQD4N10-____-_', 7, 3, 'N/A', 'Aktiv', NULL, 'F'),
  ('JQD4N10-____-_', 7, 4, 'N/A', '0', NULL, 'F'),
  ('JQD4N10-____-_', 7, 5, 'N/A', '1.00', NULL, 'F'),
  ('JQD4H10-____-_', 7, 1, 'N/A', '8.0', NULL, 'F'),
  ('JQD4H10-____-_', 7, 2, 'N/A', '12000', NULL, 'F'),
  ('JQD4H10-____-_', 7, 3, 'N/A', 'Aktiv', NULL, 'F'),
  ('JQD4H10-____-_', 7, 4, 'N/A', '1', NULL, 'F'),
  ('JQD4H10-____-_', 7, 5, 'N/A', '0.80', NULL, 'F');

-- Kit parts under QXP. Part codes hold "?" where the callers leave positions open; several
-- parts can share the open pattern and differ in what follows it.
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (8, 1, 'n_max_mech', 'nmax', '1/min', '0', NULL, 'Maximale mechanische Drehzahl', 'Maximum mechanical speed', 10, 1, '1', 'QXP___A', 'X', 'X'),
  (8, 2, 'J_rot', 'Jrot', 'kgcm²', '0', NULL, 'Rotorträgheitsmoment', 'Rotor moment of inertia', 10, 2, '1', 'QXP___B', 'X', 'X'),
  (8, 3, 'L_Paket', 'L', 'mm', '0', NULL, 'Paketlänge', 'Stack length', 20, 1, '1', 'QXP___C', 'X', 'X'),
  (8, 4, 'AWL-Status', NULL, NULL, '-', NULL, 'Status in der Auswahlliste', 'Status in the selection list', 90, 1, '1', 'QXP___D', NULL, 'X');

INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  -- the parts of the two kit motors
  ('QXP4N10-????-??', 8, 1, 'N/A', '6000', NULL, 'F'),
  ('QXP4N10-????-??', 8, 2, 'N/A', '12', NULL, 'F'),
  ('QXP4N10-????-??', 8, 3, 'N/A', '120', NULL, 'F'),
  ('QXP4N10-????-??', 8, 4, 'N/A', 'Planung', NULL, 'F'),
  ('QXP4H10-??-????-????', 8, 1, 'N/A', '40000', NULL, 'F'),
  ('QXP4H10-??-????-????', 8, 2, 'N/A', '4', NULL, 'F'),
  ('QXP4H10-??-????-????', 8, 3, 'N/A', '80', NULL, 'F'),
  -- two parts of one pattern: 9000 and 12000 min-1
  ('QXP12345???90ABCD', 8, 1, 'N/A', '9000', NULL, 'F'),
  ('QXP12345???90ABCD', 8, 3, 'N/A', '100', NULL, 'F'),
  ('QXP12345???90ABCD2', 8, 1, 'N/A', '12000', NULL, 'F'),
  ('QXP12345???90ABCD2', 8, 3, 'N/A', '140', NULL, 'F'),
  -- the same with a high-speed part of 40000 min-1
  ('QXP22345???90ABCD', 8, 1, 'N/A', '9000', NULL, 'F'),
  ('QXP22345???90ABCD', 8, 3, 'N/A', '100', NULL, 'F'),
  ('QXP22345???90ABCD2', 8, 1, 'N/A', '12000', NULL, 'F'),
  ('QXP22345???90ABCD2', 8, 3, 'N/A', '140', NULL, 'F'),
  ('QXP22345???90ABCD4', 8, 1, 'N/A', '40000', NULL, 'F'),
  ('QXP22345???90ABCD4', 8, 3, 'N/A', '60', NULL, 'F'),
  -- two parts of equal speed: the higher rotor inertia chooses the rotor, whose rows are
  -- stored with positions 12-15 open
  ('QXP32345???90ABCD', 8, 1, 'N/A', '12000', NULL, 'F'),
  ('QXP32345???90ABCD', 8, 2, 'N/A', '20', NULL, 'F'),
  ('QXP32345???90ABCD2', 8, 1, 'N/A', '12000', NULL, 'F'),
  ('QXP32345???90ABCD2', 8, 2, 'N/A', '31', NULL, 'F'),
  ('QXP32345???????CD2', 8, 2, 'N/A', '10', NULL, 'F'),
  ('QXP32345???????CD2-L', 8, 2, 'N/A', '9', NULL, 'F'),
  ('QXP32345???????CD2', 8, 3, 'N/A', '150', NULL, 'F');

-- ---- type-code structure of the range ----

INSERT INTO KURZTYPEN (KURZTYPE, STATUS, GERAETETYP, MASKETYPENSCHLUESSEL) VALUES
  ('SMQ071', 'F', '1', 'SMQ071 -    - '),
  ('SMQ092', 'F', '1', 'SMQ092 -    - '),
  ('SMQ112', 'F', '1', 'SMQ112 -    - '),
  ('DQC010', 'F', '2', 'DQC010- -  '),
  ('DQC025', 'F', '2', 'DQC025- -  '),
  ('DQV120', 'F', '3', 'DQV120- ');

INSERT INTO TYPENSCHLUESSELDEFINITION (KURZTYPE, FELDNUMMER, FELDBEGINN, FELDLAENGE) VALUES
  ('SMQ071', 1, 1, 6), ('SMQ071', 2, 7, 1), ('SMQ071', 3, 9, 4), ('SMQ071', 4, 14, 1),
  ('SMQ092', 1, 1, 6), ('SMQ092', 2, 7, 1), ('SMQ092', 3, 9, 4), ('SMQ092', 4, 14, 1),
  ('SMQ112', 1, 1, 6), ('SMQ112', 2, 7, 1), ('SMQ112', 3, 9, 4), ('SMQ112', 4, 14, 1),
  ('DQC010', 1, 1, 6), ('DQC010', 2, 8, 1), ('DQC010', 3, 10, 2),
  ('DQC025', 1, 1, 6), ('DQC025', 2, 8, 1), ('DQC025', 3, 10, 2),
  ('DQV120', 1, 1, 6), ('DQV120', 2, 8, 1);

INSERT INTO VARIANTENDEFINITION (KURZTYPE, FELDNUMMER, FELDINHALT) VALUES
  ('SMQ071', 1, 'SMQ071'), ('SMQ071', 2, 'B'), ('SMQ071', 3, '3000'), ('SMQ071', 3, '6000'),
  ('SMQ071', 4, '0'), ('SMQ071', 4, '1'),
  ('SMQ092', 1, 'SMQ092'), ('SMQ092', 2, 'C'), ('SMQ092', 3, '3000'), ('SMQ092', 4, '0'), ('SMQ092', 4, '1'),
  ('SMQ112', 1, 'SMQ112'), ('SMQ112', 2, 'D'), ('SMQ112', 3, '2000'), ('SMQ112', 4, '0'), ('SMQ112', 4, '1'),
  ('DQC010', 1, 'DQC010'), ('DQC010', 2, '1'), ('DQC010', 3, 'NN'), ('DQC010', 3, 'LK'),
  ('DQC025', 1, 'DQC025'), ('DQC025', 2, '1'), ('DQC025', 3, 'NN'), ('DQC025', 3, 'LK'),
  ('DQV120', 1, 'DQV120'), ('DQV120', 2, '1');

INSERT INTO TYPENSCHLUESSEL (TYPENSCHLUESSEL) VALUES
  ('DQC010-1-LK'), ('DQC010-1-NN'), ('DQC025-1-LK'), ('DQC025-1-NN'), ('DQV120-1'),
  ('SMQ071B-3000-0'), ('SMQ071B-3000-1'), ('SMQ071B-6000-0'), ('SMQ071B-6000-1'),
  ('SMQ092C-3000-0'), ('SMQ092C-3000-1'), ('SMQ112D-2000-0'), ('SMQ112D-2000-1');

INSERT INTO TechnischeDatenKurztypen (Kurztype) VALUES ('SMQ112'), ('SMQ071'), ('SMQ092');

-- The high-speed variant of the kit motors.
INSERT INTO TECHDATHS (KURZTYPE) VALUES ('JQD4H1');

-- ---- descriptive tables of the range ----

INSERT INTO SERCOSIDS (SERCOSID, Bezeichnung_G, Bezeichnung_E) VALUES
  ('S-0-0109', 'Motor-Spitzenstrom', 'Motor peak current'),
  ('S-0-0110', 'Verstärker-Spitzenstrom', 'Amplifier peak current'),
  ('S-0-0111', 'Motor-Stillstandsstrom', 'Motor current at standstill'),
  ('P-0-3000', 'Gerätekennung', 'Device identification'),
  ('P-0-4011', 'Schaltfrequenz', 'Switching frequency'),
  ('P-0-4046', 'Wirksamer Dauerstrom', 'Effective continuous current');

INSERT INTO ZUSATZKOMPONENTE (TYPENSCHLUESSEL, ZUSATZKOMPONENTE) VALUES
  ('DQC___-_-__', 'N/A'),
  ('DQC___-_-LK', 'LK'),
  ('DQV120%', 'N/A');

INSERT INTO TECHDATEMAIL (PRODUKTGRUPPE, EMAIL) VALUES
  ('SMQ%', 'motoren@example.invalid'),
  ('DQ%', 'antriebe@example.invalid');

INSERT INTO translation (SCHLUESSEL, GERMAN, ENGLISH) VALUES
  ('Fehler_Datenabfrage', 'Keine Daten gefunden für', 'No data found for'),
  ('fehlers1zeilennummer', 'Für die S1-Liste fehlt die Zeilennummer', 'The S1 list needs a row number'),
  ('fehlerbeschleunigungszeit', 'Unbekannte Beschleunigungszeit', 'Unknown acceleration time'),
  ('Kuehlart', 'Kuehlart', 'Cooling'),
  ('Regelgeraet', 'Regelgeraet', 'Drive controller'),
  ('Versorgung', 'Versorgung', 'Supply'),
  ('Netz', 'Netz', 'Mains'),
  ('Fremd_Netz', 'Fremd_Netz', 'External supply'),
  ('Zusatz', 'Zusatz', 'Additional component'),
  ('ohne_Text', NULL, NULL);

-- ---- combinations ----

INSERT INTO ZUORDNUNG (REGLERKURZTYPE, MOTORKURZTYPE, ANTRIEBSFAMILIE) VALUES
  ('DQC010', '', 'DQ-Kompakt'),
  ('DQC025', 'SMQ', 'DQ-Kompakt');

INSERT INTO LOGIK_SR (MOTORKURZTYPE, REGELGERAET, ANTRIEBSFAMILIE, SPANNUNG, TAKTFREQUENZ, MS) VALUES
  ('SMQ071', 'DQC010', 'DQ-Kompakt', '400', '8', '400'),
  ('SMQ071', 'DQC010', 'DQ-Kompakt', '400', '8', '1,5'),
  ('SMQ092', 'DQC010', 'DQ-Kompakt', '400', '8', '400'),
  ('SMQ092', 'DQC025', 'DQ-Kompakt', '400', '4', '1,5'),
  ('SMQ112', 'DQC025', 'DQ-Kompakt', '400', '4', '1,5');

INSERT INTO LOGIK_SL (MOTORKURZTYPE, REGELGERAET, SPANNUNG, TAKTFREQUENZ, MS) VALUES
  ('SMQ071', 'DQC010', '400', '8', '400'),
  ('SMQ092', 'DQC025', '400', '4', '1,5'),
  ('SMQ112', 'DQC025', '400', '4', '1,5');

INSERT INTO VERSORGUNG (TS, KT) VALUES ('DQV120-1', 'DQV120');

-- ---- maintenance ----

INSERT INTO TECHDATANWENDER (NAME, PRODGRUPPE, LAENGEKURZTYPE) VALUES
  ('wartung', 'SMQ', 6),
  ('wartung', 'DQC', 6),
  ('wartung', 'DQV', 6);

-- ==== supplies, braking resistor and compact converters of the loading rules ====
--
-- The supplies' DC-bus powers: the ordinary supply DQV120 at its nominal mains; TVM100, whose
-- mark makes its powers a table over the DC-bus voltage (at 540 V and 650 V); the foreign supply
-- FVX050, which names its DC-bus voltage; the regenerative supply HMV01.1R-W0130; the compact
-- converter KCS01.1 with its supply built in, derated on one phase and offered with a mains
-- choke. The family codes are roles of productcodes.ini. Powers in kW, voltages in V.

INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (41, 'VERSORGUNG', 'Versorgungsdaten', 'N/A'),
  (42, 'BWR', 'Bremswiderstandsdaten', 'N/A');

INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (41, 1, 'dauerleistung mit Netzdrossel', 'PDC', 'kW', '3', NULL, 'Dauerleistung mit Netzdrossel', 'Continuous power with mains choke', 10, 1, '1', 'VSG___A', 'X', 'X'),
  (41, 2, 'dauerleistung ohne Netzdrossel', 'PDC', 'kW', '3', NULL, 'Dauerleistung ohne Netzdrossel', 'Continuous power without mains choke', 10, 2, '1', 'VSG___B', 'X', 'X'),
  (41, 3, 'maximale Zwischenkreisleistung mit Netzdrossel', 'PDCmax', 'kW', '3', NULL, 'Maximale Zwischenkreisleistung mit Netzdrossel', 'Maximum DC bus power with mains choke', 10, 3, '1', 'VSG___C', 'X', 'X'),
  (41, 4, 'maximale Zwischenkreisleistung ohne Netzdrossel', 'PDCmax', 'kW', '3', NULL, 'Maximale Zwischenkreisleistung ohne Netzdrossel', 'Maximum DC bus power without mains choke', 10, 4, '1', 'VSG___D', 'X', 'X'),
  (41, 5, 'Netzeingang_nenn', NULL, NULL, '-', NULL, 'Nenn-Netzeingang', 'Rated mains input', 20, 1, '1', 'VSG___E', 'X', 'X'),
  (41, 6, 'AWL-Status', NULL, NULL, '-', NULL, 'Status in der Auswahlliste', 'Status in the selection list', 90, 1, '1', 'VSG___F', NULL, 'X'),
  (41, 7, 'PDC_1', 'PDC1', 'kW', '3', NULL, 'Dauerleistung bei UDC1', 'Continuous power at UDC1', 30, 1, '1', 'VSG___G', 'X', 'X'),
  (41, 8, 'PDC_2', 'PDC2', 'kW', '3', NULL, 'Dauerleistung bei UDC2', 'Continuous power at UDC2', 30, 2, '1', 'VSG___H', 'X', 'X'),
  (41, 9, 'PKB30_1', 'PKB30', 'kW', '3', NULL, 'Kurzzeitleistung 30 s bei UDC1', 'Short-time power 30 s at UDC1', 30, 3, '1', 'VSG___I', 'X', 'X'),
  (41, 10, 'PKB30_2', 'PKB30', 'kW', '3', NULL, 'Kurzzeitleistung 30 s bei UDC2', 'Short-time power 30 s at UDC2', 30, 4, '1', 'VSG___J', 'X', 'X'),
  (41, 11, 'PKB3_1', 'PKB3', 'kW', '3', NULL, 'Kurzzeitleistung 3 s bei UDC1', 'Short-time power 3 s at UDC1', 30, 5, '1', 'VSG___K', 'X', 'X'),
  (41, 12, 'PKB3_2', 'PKB3', 'kW', '3', NULL, 'Kurzzeitleistung 3 s bei UDC2', 'Short-time power 3 s at UDC2', 30, 6, '1', 'VSG___L', 'X', 'X'),
  (41, 13, 'PKB03_1', 'PKB03', 'kW', '3', NULL, 'Kurzzeitleistung 0,3 s bei UDC1', 'Short-time power 0.3 s at UDC1', 30, 7, '1', 'VSG___M', 'X', 'X'),
  (41, 14, 'PKB03_2', 'PKB03', 'kW', '3', NULL, 'Kurzzeitleistung 0,3 s bei UDC2', 'Short-time power 0.3 s at UDC2', 30, 8, '1', 'VSG___N', 'X', 'X'),
  (41, 15, 'UDC1', 'UDC1', 'V', '0', NULL, 'Erste Zwischenkreisspannung', 'First DC bus voltage', 40, 1, '1', 'VSG___O', 'X', 'X'),
  (41, 16, 'UDC2', 'UDC2', 'V', '0', NULL, 'Zweite Zwischenkreisspannung', 'Second DC bus voltage', 40, 2, '1', 'VSG___P', 'X', 'X'),
  (41, 17, 'Dauerleistung_derating_vs_1_3phasig_Netzanschluss', 'kPDC', NULL, '2', NULL, 'Faktor der Dauerleistung einphasig zu dreiphasig', 'Factor of the continuous power on one phase to three', 50, 1, '1', 'VSG___Q', 'X', 'X'),
  (41, 18, 'L_Netzdrossel', 'LN', 'mH', '2', NULL, 'Induktivität der Netzdrossel', 'Inductance of the mains choke', 60, 1, '1', 'VSG___R', 'X', 'X'),
  (42, 1, 'R_BW', 'RBW', 'Ohm', '1', NULL, 'Widerstand', 'Resistance', 10, 1, '1', 'BWR___A', 'X', 'X'),
  (42, 2, 'P_BW_dauer', 'PBW', 'kW', '2', NULL, 'Dauerleistung des Bremswiderstands', 'Continuous power of the braking resistor', 10, 2, '1', 'BWR___B', 'X', 'X');

INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  -- the ordinary supply: 12 kW with and 10 kW without choke at 3xAC 400 V
  ('DQV120-_', 41, 1, 'N/A', '12', NULL, 'F'),
  ('DQV120-_', 41, 2, 'N/A', '10', NULL, 'F'),
  ('DQV120-_', 41, 3, 'N/A', '36', NULL, 'F'),
  ('DQV120-_', 41, 4, 'N/A', '30', NULL, 'F'),
  ('DQV120-_', 41, 5, 'N/A', '3xAC 400', NULL, 'F'),
  ('DQV120-_', 41, 6, 'N/A', 'AKTIV', NULL, 'F'),
  -- the table supply: 10 kW at 540 V and 12 kW at 650 V, the short-time powers 2, 3 and 4 times
  ('TVM100-_', 41, 6, 'N/A', 'AKTIV', NULL, 'F'),
  ('TVM100-_', 41, 7, 'N/A', '10', NULL, 'F'),
  ('TVM100-_', 41, 8, 'N/A', '12', NULL, 'F'),
  ('TVM100-_', 41, 9, 'N/A', '20', NULL, 'F'),
  ('TVM100-_', 41, 10, 'N/A', '24', NULL, 'F'),
  ('TVM100-_', 41, 11, 'N/A', '30', NULL, 'F'),
  ('TVM100-_', 41, 12, 'N/A', '36', NULL, 'F'),
  ('TVM100-_', 41, 13, 'N/A', '40', NULL, 'F'),
  ('TVM100-_', 41, 14, 'N/A', '48', NULL, 'F'),
  ('TVM100-_', 41, 15, 'N/A', '540', NULL, 'F'),
  ('TVM100-_', 41, 16, 'N/A', '650', NULL, 'F'),
  -- the foreign supply: its DC bus at 560 V, 20 kW there and 25 kW at 700 V
  ('FVX050-1', 41, 6, 'N/A', 'AKTIV', NULL, 'F'),
  ('FVX050-1', 41, 7, 'N/A', '20', NULL, 'F'),
  ('FVX050-1', 41, 8, 'N/A', '25', NULL, 'F'),
  ('FVX050-1', 41, 9, 'N/A', '30', NULL, 'F'),
  ('FVX050-1', 41, 10, 'N/A', '37.5', NULL, 'F'),
  ('FVX050-1', 41, 11, 'N/A', '40', NULL, 'F'),
  ('FVX050-1', 41, 12, 'N/A', '50', NULL, 'F'),
  ('FVX050-1', 41, 13, 'N/A', '60', NULL, 'F'),
  ('FVX050-1', 41, 14, 'N/A', '75', NULL, 'F'),
  ('FVX050-1', 41, 15, 'N/A', '560', NULL, 'F'),
  ('FVX050-1', 41, 16, 'N/A', '700', NULL, 'F'),
  -- the regenerative supply, rated at 3xAC 530 V
  ('HMV01.1R-W0130', 41, 1, 'N/A', '30', NULL, 'F'),
  ('HMV01.1R-W0130', 41, 3, 'N/A', '60', NULL, 'F'),
  ('HMV01.1R-W0130', 41, 5, 'N/A', '3xAC 530', NULL, 'F'),
  ('HMV01.1R-W0130', 41, 6, 'N/A', 'AKTIV', NULL, 'F'),
  -- the compact converters with their supply built in; the choke is one of their components
  ('KCS01.1-___-_', 41, 1, 'N/A', '2', NULL, 'F'),
  ('KCS01.1-___-_', 41, 2, 'N/A', '1.5', NULL, 'F'),
  ('KCS01.1-___-_', 41, 3, 'N/A', '6', NULL, 'F'),
  ('KCS01.1-___-_', 41, 4, 'N/A', '4.5', NULL, 'F'),
  ('KCS01.1-___-_', 41, 5, 'N/A', '3xAC 400', NULL, 'F'),
  ('KCS01.1-___-_', 41, 6, 'N/A', 'AKTIV', NULL, 'F'),
  ('KCS01.1-___-_', 41, 17, 'N/A', '0.6', NULL, 'F'),
  ('KCS01.1-___-_', 41, 18, 'DRK01-012', '2.5', NULL, 'F'),
  -- the braking resistor
  ('BWR050-_', 42, 1, 'N/A', '50', NULL, 'F'),
  ('BWR050-_', 42, 2, 'N/A', '0.75', NULL, 'F'),
  -- a controller of a family that no current-ratio group lists
  ('DQN010-_-__', 3, 1, 'N/A', '10.0', '14.1', 'F');

INSERT INTO ZUSATZKOMPONENTE (TYPENSCHLUESSEL, ZUSATZKOMPONENTE) VALUES
  ('KCS01.1-003%', 'N/A'),
  ('KCS01.1-005%', 'N/A'),
  ('KCS01.1-008%', 'DRK01-012'),
  ('KCS01.1-012%', 'DRK01-012'),
  ('KCS01.1-012%', 'DRK01-012-NFE');

INSERT INTO translation (SCHLUESSEL, GERMAN, ENGLISH) VALUES
  ('fehlerspannungtechdata', 'Die Netzspannung ist nicht angegeben', 'The mains voltage is not given'),
  ('fehlerspannungstoleranztechdata', 'Die Spannungstoleranz liegt nicht zwischen -20 % und 20 %',
    'The voltage tolerance does not lie between -20 % and 20 %'),
  ('fehlerbausatzmotorteile', 'Der Typcode nennt einen Bausatzmotor, seine Daten nennen aber die Typen seiner Teile nicht',
    'The type code names a kit motor, but its data do not name the types of its parts');

-- ==== the servo list of the synchronous motors ====
--
-- A servo motor SMP080C (8 Nm and 10 A at standstill, 28 Nm and 40 A at most, linear up to twice
-- its standstill current) and a drive controller DQS010 (30 A peak with 16 A continuous in the
-- class "1,5" and 14 A in the class "400", 20 A continuous) give one combination worked out by
-- hand: with the class "1,5" both peak currents are capped at 26 A and the combination has one
-- row, with "400" they are 30 A and 28.33 A and it has two. Voltage-limit speeds 2000/4000 min-1
-- at 300 V and 3500/6000 min-1 at 600 V; the thermal points lie on a power law.

INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (43, 'SMP', 'Motordaten', 'N/A'),
  (44, 'DQS', 'Reglerdaten', 'N/A');
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (43, 1, 'dt_virt', 'dTvirt', 'K', '0', NULL, 'dt_virt', 'dt_virt', 10, 1, '1', 'SMP___1', 'X', 'X'),
  (43, 2, 'Polpaarzahl', 'p', NULL, '0', NULL, 'Polpaarzahl', 'Polpaarzahl', 10, 2, '1', 'SMP___2', 'X', 'X'),
  (43, 3, 'n_UDCmin_Mmax', 'nA1', '1/min', '0', NULL, 'n_UDCmin_Mmax', 'n_UDCmin_Mmax', 10, 3, '1', 'SMP___3', 'X', 'X'),
  (43, 4, 'n_UDCmin_M0', 'nB1', '1/min', '0', NULL, 'n_UDCmin_M0', 'n_UDCmin_M0', 10, 4, '1', 'SMP___4', 'X', 'X'),
  (43, 5, 'UDCmin', 'U1', 'V', '0', NULL, 'UDCmin', 'UDCmin', 10, 5, '1', 'SMP___5', 'X', 'X'),
  (43, 6, 'n_UDCmax_Mmax', 'nA2', '1/min', '0', NULL, 'n_UDCmax_Mmax', 'n_UDCmax_Mmax', 10, 6, '1', 'SMP___6', 'X', 'X'),
  (43, 7, 'n_UDCmax_M0', 'nB2', '1/min', '0', NULL, 'n_UDCmax_M0', 'n_UDCmax_M0', 10, 7, '1', 'SMP___7', 'X', 'X'),
  (43, 8, 'UDCmax', 'U2', 'V', '0', NULL, 'UDCmax', 'UDCmax', 10, 8, '1', 'SMP___8', 'X', 'X'),
  (43, 9, 'K_I_saett', 'kI', NULL, '2', NULL, 'K_I_saett', 'K_I_saett', 10, 9, '1', 'SMP___9', 'X', 'X'),
  (43, 10, 'M_Stillstand_60', 'M0', 'Nm', '2', NULL, 'M_Stillstand_60', 'M_Stillstand_60', 10, 10, '1', 'SMP___10', 'X', 'X'),
  (43, 11, 'M_Stillstand_100', 'M0', 'Nm', '2', NULL, 'M_Stillstand_100', 'M_Stillstand_100', 10, 11, '1', 'SMP___11', 'X', 'X'),
  (43, 12, 'K_F_Luefter', 'kF', NULL, '2', NULL, 'K_F_Luefter', 'K_F_Luefter', 10, 12, '1', 'SMP___12', 'X', 'X'),
  (43, 13, 'K_F_liquid', 'kL', NULL, '2', NULL, 'K_F_liquid', 'K_F_liquid', 10, 13, '1', 'SMP___13', 'X', 'X'),
  (43, 14, 'M_max', 'Mmax', 'Nm', '2', NULL, 'M_max', 'M_max', 10, 14, '1', 'SMP___14', 'X', 'X'),
  (43, 15, 'I_STillstand_60', 'I0', 'A', '2', NULL, 'I_STillstand_60', 'I_STillstand_60', 10, 15, '1', 'SMP___15', 'X', 'X'),
  (43, 16, 'I_STillstand_100', 'I0', 'A', '2', NULL, 'I_STillstand_100', 'I_STillstand_100', 10, 16, '1', 'SMP___16', 'X', 'X'),
  (43, 17, 'I_Stillstand_S', 'I0S', 'A', '2', NULL, 'I_Stillstand_S', 'I_Stillstand_S', 10, 17, '1', 'SMP___17', 'X', 'X'),
  (43, 18, 'I_Stillstand_L', 'I0L', 'A', '2', NULL, 'I_Stillstand_L', 'I_Stillstand_L', 10, 18, '1', 'SMP___18', 'X', 'X'),
  (43, 19, 'I_max', 'Imax', 'A', '2', NULL, 'I_max', 'I_max', 10, 19, '1', 'SMP___19', 'X', 'X'),
  (43, 20, 'K_F_MKB', 'kMKB', NULL, '2', NULL, 'K_F_MKB', 'K_F_MKB', 10, 20, '1', 'SMP___20', 'X', 'X'),
  (43, 21, 'n_max', 'nmax', '1/min', '0', NULL, 'n_max', 'n_max', 10, 21, '1', 'SMP___21', 'X', 'X'),
  (43, 22, 'j_rot', 'Jrot', 'kgm²', '5', NULL, 'j_rot', 'j_rot', 10, 22, '1', 'SMP___22', 'X', 'X'),
  (43, 23, 'R_12', 'R12', 'Ohm', '2', NULL, 'R_12', 'R_12', 10, 23, '1', 'SMP___23', 'X', 'X'),
  (43, 24, 'Delta_T1_60', 'dT1', 'K', '0', NULL, 'Delta_T1_60', 'Delta_T1_60', 10, 24, '1', 'SMP___24', 'X', 'X'),
  (43, 25, 'n_L1_60', 'nL1', '1/min', '0', NULL, 'n_L1_60', 'n_L1_60', 10, 25, '1', 'SMP___25', 'X', 'X'),
  (43, 26, 'Delta_T2_60', 'dT2', 'K', '0', NULL, 'Delta_T2_60', 'Delta_T2_60', 10, 26, '1', 'SMP___26', 'X', 'X'),
  (43, 27, 'n_L2_60', 'nL2', '1/min', '0', NULL, 'n_L2_60', 'n_L2_60', 10, 27, '1', 'SMP___27', 'X', 'X'),
  (43, 28, 'Delta_Tmax_60', 'dTmax', 'K', '0', NULL, 'Delta_Tmax_60', 'Delta_Tmax_60', 10, 28, '1', 'SMP___28', 'X', 'X'),
  (43, 29, 'Delta_T1_100', 'dT1', 'K', '0', NULL, 'Delta_T1_100', 'Delta_T1_100', 10, 29, '1', 'SMP___29', 'X', 'X'),
  (43, 30, 'n_L1_100', 'nL1', '1/min', '0', NULL, 'n_L1_100', 'n_L1_100', 10, 30, '1', 'SMP___30', 'X', 'X'),
  (43, 31, 'Delta_T2_100', 'dT2', 'K', '0', NULL, 'Delta_T2_100', 'Delta_T2_100', 10, 31, '1', 'SMP___31', 'X', 'X'),
  (43, 32, 'n_L2_100', 'nL2', '1/min', '0', NULL, 'n_L2_100', 'n_L2_100', 10, 32, '1', 'SMP___32', 'X', 'X'),
  (43, 33, 'Delta_Tmax_100', 'dTmax', 'K', '0', NULL, 'Delta_Tmax_100', 'Delta_Tmax_100', 10, 33, '1', 'SMP___33', 'X', 'X'),
  (43, 34, 'nN', 'nN', '1/min', '0', NULL, 'nN', 'nN', 10, 34, '1', 'SMP___34', 'X', 'X'),
  (43, 35, 'AWL-Status', NULL, NULL, '-', NULL, 'AWL-Status', 'AWL-Status', 10, 35, '1', 'SMP___35', 'X', 'X'),
  (44, 1, 'Ipeak1_8kHz', 'Ip1', 'A', '1', NULL, 'Ipeak1_8kHz', 'Ipeak1_8kHz', 10, 1, '1', 'DQS___1', 'X', 'X'),
  (44, 2, 'Icont2_8kHz', 'Ic2', 'A', '1', NULL, 'Icont2_8kHz', 'Icont2_8kHz', 10, 2, '1', 'DQS___2', 'X', 'X'),
  (44, 3, 'Icont1_8kHz', 'Ic1', 'A', '1', NULL, 'Icont1_8kHz', 'Icont1_8kHz', 10, 3, '1', 'DQS___3', 'X', 'X'),
  (44, 4, 'Icont60s_Ipeak1_3s_8kHz', 'Ic60s', 'A', '1', NULL, 'Icont60s_Ipeak1_3s_8kHz', 'Icont60s_Ipeak1_3s_8kHz', 10, 4, '1', 'DQS___4', 'X', 'X'),
  (44, 5, 'Icont20_8kHz', 'Ic20', 'A', '1', NULL, 'Icont20_8kHz', 'Icont20_8kHz', 10, 5, '1', 'DQS___5', 'X', 'X'),
  (44, 6, 'Ipeak1_4kHz', 'Ip1', 'A', '1', NULL, 'Ipeak1_4kHz', 'Ipeak1_4kHz', 10, 6, '1', 'DQS___6', 'X', 'X'),
  (44, 7, 'Icont2_4kHz', 'Ic2', 'A', '1', NULL, 'Icont2_4kHz', 'Icont2_4kHz', 10, 7, '1', 'DQS___7', 'X', 'X'),
  (44, 8, 'Icont1_4kHz', 'Ic1', 'A', '1', NULL, 'Icont1_4kHz', 'Icont1_4kHz', 10, 8, '1', 'DQS___8', 'X', 'X'),
  (44, 9, 'Icont60s_Ipeak1_3s_4kHz', 'Ic60s', 'A', '1', NULL, 'Icont60s_Ipeak1_3s_4kHz', 'Icont60s_Ipeak1_3s_4kHz', 10, 9, '1', 'DQS___9', 'X', 'X'),
  (44, 10, 'Icont20_4kHz', 'Ic20', 'A', '1', NULL, 'Icont20_4kHz', 'Icont20_4kHz', 10, 10, '1', 'DQS___10', 'X', 'X'),
  (44, 11, 'f_still', 'fs', 'Hz', '1', NULL, 'f_still', 'f_still', 10, 11, '1', 'DQS___11', 'X', 'X'),
  (44, 12, 'AWL-Status', NULL, NULL, '-', NULL, 'AWL-Status', 'AWL-Status', 10, 12, '1', 'DQS___12', 'X', 'X');

INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('SMP080C-____-_', 43, 1, 'N/A', '10', NULL, 'F'),
  ('SMP080C-____-_', 43, 2, 'N/A', '4', NULL, 'F'),
  ('SMP080C-____-_', 43, 3, 'N/A', '2000', NULL, 'F'),
  ('SMP080C-____-_', 43, 4, 'N/A', '4000', NULL, 'F'),
  ('SMP080C-____-_', 43, 5, 'N/A', '300', NULL, 'F'),
  ('SMP080C-____-_', 43, 6, 'N/A', '3500', NULL, 'F'),
  ('SMP080C-____-_', 43, 7, 'N/A', '6000', NULL, 'F'),
  ('SMP080C-____-_', 43, 8, 'N/A', '600', NULL, 'F'),
  ('SMP080C-____-_', 43, 9, 'N/A', '2', NULL, 'F'),
  ('SMP080C-____-_', 43, 10, 'N/A', '8', NULL, 'F'),
  ('SMP080C-____-_', 43, 11, 'N/A', '10', NULL, 'F'),
  ('SMP080C-____-_', 43, 12, 'N/A', '1.3', NULL, 'F'),
  ('SMP080C-____-_', 43, 13, 'N/A', '1.6', NULL, 'F'),
  ('SMP080C-____-_', 43, 14, 'N/A', '28', NULL, 'F'),
  ('SMP080C-____-_', 43, 15, 'N/A', '10', NULL, 'F'),
  ('SMP080C-____-_', 43, 16, 'N/A', '12.4', NULL, 'F'),
  ('SMP080C-____-_', 43, 17, 'N/A', '13', NULL, 'F'),
  ('SMP080C-____-_', 43, 18, 'N/A', '16', NULL, 'F'),
  ('SMP080C-____-_', 43, 19, 'N/A', '40', NULL, 'F'),
  ('SMP080C-____-_', 43, 20, 'N/A', '1.5', NULL, 'F'),
  ('SMP080C-____-_', 43, 21, 'N/A', '6000', NULL, 'F'),
  ('SMP080C-____-_', 43, 22, 'N/A', '0.0012', NULL, 'F'),
  ('SMP080C-____-_', 43, 23, 'N/A', '1.6', NULL, 'F'),
  ('SMP080C-____-_', 43, 24, 'N/A', '5', NULL, 'F'),
  ('SMP080C-____-_', 43, 25, 'N/A', '1000', NULL, 'F'),
  ('SMP080C-____-_', 43, 26, 'N/A', '16', NULL, 'F'),
  ('SMP080C-____-_', 43, 27, 'N/A', '4000', NULL, 'F'),
  ('SMP080C-____-_', 43, 28, 'N/A', '60', NULL, 'F'),
  ('SMP080C-____-_', 43, 29, 'N/A', '8', NULL, 'F'),
  ('SMP080C-____-_', 43, 30, 'N/A', '1000', NULL, 'F'),
  ('SMP080C-____-_', 43, 31, 'N/A', '25', NULL, 'F'),
  ('SMP080C-____-_', 43, 32, 'N/A', '4000', NULL, 'F'),
  ('SMP080C-____-_', 43, 33, 'N/A', '100', NULL, 'F'),
  ('SMP080C-____-_', 43, 34, 'N/A', '3000', NULL, 'F'),
  ('SMP080C-____-_', 43, 35, 'N/A', 'AKTIV', NULL, 'F'),
  ('DQS010-_-__', 44, 1, 'N/A', '30', NULL, 'F'),
  ('DQS010-_-__', 44, 2, 'N/A', '20', NULL, 'F'),
  ('DQS010-_-__', 44, 3, 'N/A', '14', NULL, 'F'),
  ('DQS010-_-__', 44, 4, 'N/A', '16', NULL, 'F'),
  ('DQS010-_-__', 44, 5, 'N/A', '12', NULL, 'F'),
  ('DQS010-_-__', 44, 6, 'N/A', '36', NULL, 'F'),
  ('DQS010-_-__', 44, 7, 'N/A', '24', NULL, 'F'),
  ('DQS010-_-__', 44, 8, 'N/A', '17', NULL, 'F'),
  ('DQS010-_-__', 44, 9, 'N/A', '19', NULL, 'F'),
  ('DQS010-_-__', 44, 10, 'N/A', '14', NULL, 'F'),
  ('DQS010-_-__', 44, 11, 'N/A', '5', NULL, 'F'),
  ('DQS010-_-__', 44, 12, 'N/A', 'aktiv', NULL, 'F');

-- A motor of the small servo series SKA080: the worked motor's figures under the series' own keys.
-- A multi-axis unit WJR02 whose two axes DQAGVZ010-1-N20 and DQAGVZ010-2-N20 carry the same
-- current code "20" and the short-time rating "IKB25%_8kHz" of 18 A; the unit is the supply of
-- its axes. A foreign controller FRX010-1 with the worked controller's figures.

INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (45, 'SKA', 'Motordaten', 'N/A');
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (45, 1, 'dt_virt', NULL, 'K', '0', NULL, 'dt_virt', 'dt_virt', 10, 1, '1', 'SKA___1', 'X', 'X'),
  (45, 2, 'nUDCmin_Mmax', NULL, '1/min', '0', NULL, 'nUDCmin_Mmax', 'nUDCmin_Mmax', 10, 2, '1', 'SKA___2', 'X', 'X'),
  (45, 3, 'nUDCmin_M0', NULL, '1/min', '0', NULL, 'nUDCmin_M0', 'nUDCmin_M0', 10, 3, '1', 'SKA___3', 'X', 'X'),
  (45, 4, 'UDCmin', NULL, 'V', '0', NULL, 'UDCmin', 'UDCmin', 10, 4, '1', 'SKA___4', 'X', 'X'),
  (45, 5, 'nUDCmax_Mmax', NULL, '1/min', '0', NULL, 'nUDCmax_Mmax', 'nUDCmax_Mmax', 10, 5, '1', 'SKA___5', 'X', 'X'),
  (45, 6, 'nUDCmax_M0', NULL, '1/min', '0', NULL, 'nUDCmax_M0', 'nUDCmax_M0', 10, 6, '1', 'SKA___6', 'X', 'X'),
  (45, 7, 'UDCmax', NULL, 'V', '0', NULL, 'UDCmax', 'UDCmax', 10, 7, '1', 'SKA___7', 'X', 'X'),
  (45, 8, 'v_km_lin', NULL, NULL, '2', NULL, 'v_km_lin', 'v_km_lin', 10, 8, '1', 'SKA___8', 'X', 'X'),
  (45, 9, 'Stand_momt', NULL, 'Nm', '2', NULL, 'Stand_momt', 'Stand_momt', 10, 9, '1', 'SKA___9', 'X', 'X'),
  (45, 10, 'Mmax', NULL, 'Nm', '2', NULL, 'Mmax', 'Mmax', 10, 10, '1', 'SKA___10', 'X', 'X'),
  (45, 11, 'STandstrom', NULL, 'A', '2', NULL, 'STandstrom', 'STandstrom', 10, 11, '1', 'SKA___11', 'X', 'X'),
  (45, 12, 'spitzstrom', NULL, 'A', '2', NULL, 'spitzstrom', 'spitzstrom', 10, 12, '1', 'SKA___12', 'X', 'X'),
  (45, 13, 'Polpaar_ZA', NULL, NULL, '0', NULL, 'Polpaar_ZA', 'Polpaar_ZA', 10, 13, '1', 'SKA___13', 'X', 'X'),
  (45, 14, 'K_F_MKB', NULL, NULL, '2', NULL, 'K_F_MKB', 'K_F_MKB', 10, 14, '1', 'SKA___14', 'X', 'X'),
  (45, 15, 'nmaxtyp', NULL, '1/min', '0', NULL, 'nmaxtyp', 'nmaxtyp', 10, 15, '1', 'SKA___15', 'X', 'X'),
  (45, 16, 'eigentraeg', NULL, 'kgm²', '5', NULL, 'eigentraeg', 'eigentraeg', 10, 16, '1', 'SKA___16', 'X', 'X'),
  (45, 17, 'wickl_wid', NULL, 'Ohm', '2', NULL, 'wickl_wid', 'wickl_wid', 10, 17, '1', 'SKA___17', 'X', 'X'),
  (45, 18, 'n_Mdmin', NULL, '1/min', '0', NULL, 'n_Mdmin', 'n_Mdmin', 10, 18, '1', 'SKA___18', 'X', 'X'),
  (45, 19, 'Mdmin', NULL, 'Nm', '2', NULL, 'Mdmin', 'Mdmin', 10, 19, '1', 'SKA___19', 'X', 'X'),
  (45, 20, 'nN', NULL, '1/min', '0', NULL, 'nN', 'nN', 10, 20, '1', 'SKA___20', 'X', 'X'),
  (45, 21, 'AWL-Status', NULL, NULL, '-', NULL, 'AWL-Status', 'AWL-Status', 10, 21, '1', 'SKA___21', 'X', 'X'),
  (44, 13, 'IKB25%_8kHz', NULL, 'A', '1', NULL, 'IKB25%_8kHz', 'IKB25%_8kHz', 10, 13, '1', 'DQS___13', 'X', 'X'),
  (41, 19, 'Anzahl_Achsen', NULL, NULL, '0', NULL, 'Anzahl_Achsen', 'Anzahl_Achsen', 70, 19, '1', 'VSG___19', 'X', 'X'),
  (41, 20, 'Mehrachs_Achse_1_Name', NULL, NULL, '-', NULL, 'Mehrachs_Achse_1_Name', 'Mehrachs_Achse_1_Name', 70, 20, '1', 'VSG___20', 'X', 'X'),
  (41, 21, 'A_GVZ_Typ_Achse_1', NULL, NULL, '-', NULL, 'A_GVZ_Typ_Achse_1', 'A_GVZ_Typ_Achse_1', 70, 21, '1', 'VSG___21', 'X', 'X'),
  (41, 22, 'Mehrachs_Achse_2_Name', NULL, NULL, '-', NULL, 'Mehrachs_Achse_2_Name', 'Mehrachs_Achse_2_Name', 70, 22, '1', 'VSG___22', 'X', 'X'),
  (41, 23, 'A_GVZ_Typ_Achse_2', NULL, NULL, '-', NULL, 'A_GVZ_Typ_Achse_2', 'A_GVZ_Typ_Achse_2', 70, 23, '1', 'VSG___23', 'X', 'X');

INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('SKA080C-____-_', 45, 1, 'N/A', '10', NULL, 'F'),
  ('SKA080C-____-_', 45, 2, 'N/A', '2000', NULL, 'F'),
  ('SKA080C-____-_', 45, 3, 'N/A', '4000', NULL, 'F'),
  ('SKA080C-____-_', 45, 4, 'N/A', '300', NULL, 'F'),
  ('SKA080C-____-_', 45, 5, 'N/A', '3500', NULL, 'F'),
  ('SKA080C-____-_', 45, 6, 'N/A', '6000', NULL, 'F'),
  ('SKA080C-____-_', 45, 7, 'N/A', '600', NULL, 'F'),
  ('SKA080C-____-_', 45, 8, 'N/A', '2', NULL, 'F'),
  ('SKA080C-____-_', 45, 9, 'N/A', '8', NULL, 'F'),
  ('SKA080C-____-_', 45, 10, 'N/A', '28', NULL, 'F'),
  ('SKA080C-____-_', 45, 11, 'N/A', '10', NULL, 'F'),
  ('SKA080C-____-_', 45, 12, 'N/A', '40', NULL, 'F'),
  ('SKA080C-____-_', 45, 13, 'N/A', '4', NULL, 'F'),
  ('SKA080C-____-_', 45, 14, 'N/A', '1.5', NULL, 'F'),
  ('SKA080C-____-_', 45, 15, 'N/A', '6000', NULL, 'F'),
  ('SKA080C-____-_', 45, 16, 'N/A', '0.0012', NULL, 'F'),
  ('SKA080C-____-_', 45, 17, 'N/A', '1.6', NULL, 'F'),
  ('SKA080C-____-_', 45, 18, 'N/A', '5000', NULL, 'F'),
  ('SKA080C-____-_', 45, 19, 'N/A', '4', NULL, 'F'),
  ('SKA080C-____-_', 45, 20, 'N/A', '3000', NULL, 'F'),
  ('SKA080C-____-_', 45, 21, 'N/A', 'AKTIV', NULL, 'F'),
  ('DQAGVZ010-_-N20', 44, 1, 'N/A', '30', NULL, 'F'),
  ('DQAGVZ010-_-N20', 44, 2, 'N/A', '20', NULL, 'F'),
  ('DQAGVZ010-_-N20', 44, 3, 'N/A', '14', NULL, 'F'),
  ('DQAGVZ010-_-N20', 44, 4, 'N/A', '16', NULL, 'F'),
  ('DQAGVZ010-_-N20', 44, 5, 'N/A', '12', NULL, 'F'),
  ('DQAGVZ010-_-N20', 44, 11, 'N/A', '5', NULL, 'F'),
  ('DQAGVZ010-_-N20', 44, 12, 'N/A', 'AKTIV', NULL, 'F'),
  ('FRX010-1', 44, 1, 'N/A', '30', NULL, 'F'),
  ('FRX010-1', 44, 2, 'N/A', '20', NULL, 'F'),
  ('FRX010-1', 44, 3, 'N/A', '14', NULL, 'F'),
  ('FRX010-1', 44, 4, 'N/A', '16', NULL, 'F'),
  ('FRX010-1', 44, 5, 'N/A', '12', NULL, 'F'),
  ('FRX010-1', 44, 11, 'N/A', '5', NULL, 'F'),
  ('FRX010-1', 44, 12, 'N/A', 'AKTIV', NULL, 'F'),
  ('DQAGVZ010-_-N20', 44, 13, 'N/A', '18', NULL, 'F'),
  ('WJR0200000000000000-_-__-__-__-__-__-__', 41, 2, 'N/A', '10', NULL, 'F'),
  ('WJR0200000000000000-_-__-__-__-__-__-__', 41, 4, 'N/A', '30', NULL, 'F'),
  ('WJR0200000000000000-_-__-__-__-__-__-__', 41, 5, 'N/A', '3xAC 400', NULL, 'F'),
  ('WJR0200000000000000-_-__-__-__-__-__-__', 41, 6, 'N/A', 'AKTIV', NULL, 'F'),
  ('WJR0200000000000000-_-__-__-__-__-__-__', 41, 19, 'N/A', '2', NULL, 'F'),
  ('WJR0200000000000000-_-__-__-__-__-__-__', 41, 20, 'N/A', 'AX01', NULL, 'F'),
  ('WJR0200000000000000-_-__-__-__-__-__-__', 41, 21, 'N/A', 'DQAGVZ010-1-N20', NULL, 'F'),
  ('WJR0200000000000000-_-__-__-__-__-__-__', 41, 22, 'N/A', 'AX02', NULL, 'F'),
  ('WJR0200000000000000-_-__-__-__-__-__-__', 41, 23, 'N/A', 'DQAGVZ010-2-N20', NULL, 'F');

-- A kit motor TXB080 that brings its own electronics: its data name the motor part SMP080C and
-- the electronics DQS010.
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (43, 36, 'Typ_Elektronik', NULL, NULL, '-', NULL, 'Typ der Elektronik', 'Type of the electronics', 90, 1, '1', 'SMP___36', 'X', 'X'),
  (43, 37, 'Typ_Motorteil', NULL, NULL, '-', NULL, 'Typ des Motorteils', 'Type of the motor part', 90, 2, '1', 'SMP___37', 'X', 'X');

INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('TXB080-____', 43, 36, 'N/A', 'DQS010', NULL, 'F'),
  ('TXB080-____', 43, 37, 'N/A', 'SMP080C', NULL, 'F');

-- ==== catalogue data ====

-- Product group SKG: a generated product of 200 catalogue items (SKG200), whose catalogue
-- order runs against its main order; a product whose holding brake "KB01" has catalogue rows
-- of its own (SKG010); and one whose brake "NB20" has no data at all (SKG020). Values are
-- stored with two decimal places and read with one, so a formatted value shows.
INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (9, 'SKG', 'Katalogdaten', 'N/A');

WITH RECURSIVE item(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM item WHERE n < 200)
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, DEFINITION, HFOLGE, UFOLGE,
    ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten, QUINALOG, QUINBEZEICHNUNG, QUINREIHENFOLGE)
  SELECT 9, n, 'Wert_' || n, 'W' || n, 'mm', '1', 'Katalogwert ' || n, 10, n, '1', 'SKG___' || n, 'X',
    CASE WHEN n = 1 THEN 'X' END, 'K', 'Katalogbezeichnung ' || n, 201 - n FROM item;

INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, DEFINITION, HFOLGE, UFOLGE,
    ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten, QUINALOG, QUINBEZEICHNUNG, QUINREIHENFOLGE) VALUES
  (9, 201, 'Bremse', NULL, NULL, '-', 'Haltebremse', 50, 1, '1', 'SKG___B', 'X', 'X', 'K', 'Haltebremse', 0),
  (5, 5, 'M_Br_Katalog', 'MBr', 'Nm', '1', 'Haltemoment im Katalog', 30, 1, '', 'BREMSE', 'X', NULL, 'K',
    'Haltemoment', 1),
  (5, 6, 'U_Br', 'UBr', 'V', '0', 'Nennspannung der Bremse', 30, 2, '', 'BREMSE', 'X', NULL, 'T',
    'Bremsenspannung', 2);

WITH RECURSIVE item(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM item WHERE n < 200)
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status)
  SELECT 'SKG200-____', 9, n, 'N/A', n || '.50', NULL, 'F' FROM item;

INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('SKG010-____', 9, 1, 'N/A', '1.50', NULL, 'F'),
  ('SKG010-____', 9, 2, 'N/A', '2.50', NULL, 'F'),
  ('SKG010-____', 9, 201, 'N/A', 'KB01', NULL, 'F'),
  ('BREMSE-KB01', 5, 5, 'N/A', '4.00', NULL, 'F'),
  ('BREMSE-KB01', 5, 6, 'N/A', '24', NULL, 'F'),
  ('SKG020-____', 9, 1, 'N/A', '1.50', NULL, 'F'),
  ('SKG020-____', 9, 201, 'N/A', 'NB20', NULL, 'F');

-- The rotor inertias of the part of kit motor QXZ4N10 as the text array reads them; stored as
-- texts, "9" is the greater of "9" and "12".
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (8, 5, 'J_ROT', 'Jrot', 'kgcm²', '0', NULL, 'Rotorträgheitsmoment des Teils', 'Rotor inertia of the part', 10, 3,
    '1', 'QXP___E', 'X', NULL);
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('QXP4N10-????-??', 8, 5, 'N/A', '12', NULL, 'F'),
  ('QXP4N10-????-??A', 8, 5, 'N/A', '9', NULL, 'F');

-- ==== crest values and maintenance ====

-- Items of the crest rules, all of definition 30 (crest family 3, SMR): the rules look at the
-- item's SERCOS id and name and at the family of the code they are given. The velocity gain
-- "S-0-0100" is divided by the motor's "P-0-0051" value stored under the pattern of the code;
-- "P-0-4014" reads the "P-0-0512" and
-- "P-0-1000" values stored under codes of the same six characters. Definition 31 is of the
-- controller family U1 (DUA), with running numbers 1, 2 and 4. Definition 46 of crest family 2
-- (SCV) holds that family's kept item 220 and the item beside it.
INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (30, 'SMR', 'Motordaten', 'N/A'),
  (31, 'DUA', 'Reglerdaten', 'N/A'),
  (46, 'SCV', 'Motordaten', 'N/A');

INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, HFOLGE, UFOLGE,
    ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, WERTEBEREICH, VORNNET) VALUES
  (30, 1, 'Kp_Strom', 'Kp', 'A/V', '2', 'P-0-0051', 'Stromregler-Verstärkung', 10, 1, '1,2', 'SMR___A', NULL, 'X'),
  (30, 2, 'Kv', 'Kv', 'As/rad', '2', 'S-0-0100', 'Geschwindigkeitsregler-Verstärkung', 10, 2, '1,2', 'SMR___B', NULL, 'X'),
  (30, 3, 'Codierung', NULL, NULL, '-', 'P-0-4014', 'Motorcodierung', 10, 3, '1', 'SMR___C', NULL, 'X'),
  (30, 4, 'Motorart', NULL, NULL, '-', 'P-0-0512', 'Motorart', 10, 4, '1', 'SMR___D', NULL, 'X'),
  (30, 5, 'I_max', 'Imax', 'A', '2', 'S-0-0109', 'Maximaler Strom', 30, 1, '1,2', 'SMR___E', NULL, 'X'),
  (30, 6, 'Standstrom100', 'I0', 'A', '2', NULL, 'Stillstandsstrom bei 100 K', 30, 2, '1,2', 'SMR___F', NULL, 'X'),
  (30, 7, 'standstrombel', 'I0b', 'A', '2', NULL, 'Stillstandsstrom belüftet', 30, 3, '1,2', 'SMR___G', NULL, 'X'),
  (30, 8, 'Bremsenart', NULL, NULL, '-', 'P-0-0525', 'Art der Haltebremse', 30, 1, '1', 'SMR___H', NULL, 'X'),
  (30, 9, 'Geberart', NULL, NULL, '-', 'P-0-1000', 'Art des Gebers', 30, 2, '1', 'SMR___I', NULL, 'X'),
  (30, 10, 'Spannung', 'U', NULL, '-', NULL, 'Netzspannung', 40, 1, '1,2', 'SMR___J', '400V/480V', 'X'),
  (31, 1, 'Icont1_8kHz', 'Icont', 'A', '2', NULL, 'Dauerstrom bei 8 kHz', 10, 1, '1', 'DUA___A', NULL, 'X'),
  (31, 2, 'I_max', 'Imax', 'A', '2', 'S-0-0110', 'Spitzenstrom', 10, 2, '1', 'DUA___B', NULL, 'X'),
  (31, 4, 'Ipeak1_4kHz', 'Ipeak', 'A', '2', NULL, 'Spitzenstrom bei 4 kHz', 10, 4, '1', 'DUA___D', NULL, 'X'),
  (46, 220, 'Standstrom100', 'I0', 'A', '2', NULL, 'Stillstandsstrom bei 100 K', 10, 1, '1', 'SCV___A', NULL, 'X'),
  (46, 221, 'Standstrom100', 'I0', 'A', '2', NULL, 'Stillstandsstrom bei 100 K, zweite Wicklung', 10, 2, '1', 'SCV___B',
    NULL, 'X');

-- Stored crest values give the recomputation their precision: the places after a comma
-- ("12,50" two, "1,23456" five), none without one ("13", "").
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('SMR071-____', 30, 4, 'N/A', '3', NULL, 'F'),
  ('SMT071-____', 30, 4, 'N/A', '1', NULL, 'F'),
  ('SMT071-____', 30, 9, 'N/A', '0x0004', NULL, 'F'),
  ('SMT072-____', 30, 6, 'N/A', '9', '13', 'F'),
  ('SMT073-____', 30, 6, 'N/A', '12', '', 'F'),
  ('SMT074-____', 30, 6, 'N/A', '9', '12,50', 'F'),
  ('SMT075-____', 30, 6, 'N/A', '9', '1,23456', 'F'),
  ('SLA071-____', 30, 6, 'N/A', '12', '', 'F'),
  ('SCV071-____', 46, 220, 'N/A', '2', '1', 'F'),
  ('SCV071-____', 46, 221, 'N/A', '2', '1', 'F');

INSERT INTO KURZTYPEN (KURZTYPE, STATUS, GERAETETYP, MASKETYPENSCHLUESSEL) VALUES
  ('SMR071', 'F', '1', 'SMR071 -    ');

INSERT INTO TYPENSCHLUESSELDEFINITION (KURZTYPE, FELDNUMMER, FELDBEGINN, FELDLAENGE) VALUES
  ('SMR071', 1, 1, 6), ('SMR071', 2, 7, 1), ('SMR071', 3, 9, 4);

INSERT INTO TECHDATANWENDER (NAME, PRODGRUPPE, LAENGEKURZTYPE) VALUES
  ('wartung', 'SMR', 6);

-- ==== type-code structure of short types of other shapes ====

-- Short types the type-code rules are written for: ABC with four fields ending at 12, XY as a
-- shorter prefix of XYZ, ABD with a field 10, ACE with fields 1 and 4 only, the older motor
-- series SMO whose field 7 lies at 15, and the numeric short type 12 whose mask completes the
-- code 12 to 1200.
INSERT INTO KURZTYPEN (KURZTYPE, STATUS, GERAETETYP, MASKETYPENSCHLUESSEL) VALUES
  ('ABC', 'F', '2', 'ABC  -   -  '), ('XY', 'F', '1,5', 'XY-'), ('XYZ', 'F', '1', 'XYZ-'),
  ('ABD', 'F', '3', 'ABD  -   - '), ('ACE', 'F', '4', 'ACE  -   -  -  '),
  ('SMO', 'F', '1', 'SMO    -       -  '), ('12', 'F', '1', '1200');

INSERT INTO TYPENSCHLUESSELDEFINITION (KURZTYPE, FELDNUMMER, FELDBEGINN, FELDLAENGE) VALUES
  ('ABC', 1, 1, 3), ('ABC', 2, 4, 2), ('ABC', 3, 7, 3), ('ABC', 4, 11, 2),
  ('XY', 1, 1, 2), ('XY', 2, 4, 1), ('XYZ', 1, 1, 3),
  ('ACE', 1, 1, 3), ('ACE', 4, 11, 2),
  ('ABD', 1, 1, 3), ('ABD', 2, 4, 2), ('ABD', 3, 7, 3), ('ABD', 4, 11, 2), ('ABD', 10, 13, 1),
  ('SMO', 1, 1, 3), ('SMO', 2, 4, 4), ('SMO', 3, 9, 3), ('SMO', 7, 15, 1), ('SMO', 8, 17, 2),
  ('12', 1, 1, 2);

INSERT INTO VARIANTENDEFINITION (KURZTYPE, FELDNUMMER, FELDINHALT) VALUES
  ('ABC', 1, 'ABC'), ('ABC', 2, '12'), ('ABC', 3, 'XYZ'), ('ABC', 4, '01');

-- ==== drive families, fan data, special products by voltage, multi-axis units ====

-- Drive families of further controllers: one for any motor before the motor's own, and the
-- wildcard controller family DRC, whose drive family depends on motor family B (SMB).
INSERT INTO ZUORDNUNG (REGLERKURZTYPE, MOTORKURZTYPE, ANTRIEBSFAMILIE) VALUES
  ('DQC040', '', 'DQ-Frei'), ('DQC040', 'SMQ', 'DQ-Motor'),
  ('DRC01', '', 'DR-Frei'), ('DRC01', 'SMB', 'DR-Motor'),
  ('DRC02', 'SMB', 'DR-Motor'), ('DRC02', 'SMQ', 'DR-Q');

-- The fan family SMF: "---" and " ---" mean no fan, "----" and "" do not; SMF05A has no fan data.
INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (20, 'SMF', 'Motordaten', 'N/A'),
  (21, 'RGX', 'Reglerdaten', 'N/A'),
  (23, 'DQM', 'Reglerdaten', 'N/A');
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, VORNNET) VALUES
  (20, 1, 'AWL-Status', 1, 1, '1', NULL), (20, 2, 'K_F_Luefter', 1, 2, '1', NULL),
  (21, 1, 'AWL-Status', 1, 1, '1', NULL), (21, 2, 'AWL-Sonder', 1, 2, '1', NULL),
  (23, 1, 'Anzahl_Achsen', 1, 1, '1', 'X'), (23, 2, 'Mehrachs_Achse_1_Name', 1, 2, '1', 'X'),
  (23, 3, 'A_GVZ_Typ_Achse_1', 1, 3, '1', 'X'), (23, 4, 'Mehrachs_Achse_2_Name', 1, 4, '1', 'X'),
  (23, 5, 'A_GVZ_Typ_Achse_2', 1, 5, '1', 'X');
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT) VALUES
  ('SMF01A', 20, 1, 'N/A', 'Aktiv'), ('SMF02A', 20, 1, 'N/A', 'Aktiv'), ('SMF03A', 20, 1, 'N/A', 'Aktiv'),
  ('SMF04A', 20, 1, 'N/A', 'Aktiv'), ('SMF05A', 20, 1, 'N/A', 'Aktiv'),
  ('SMF01A', 20, 2, 'N/A', '---'), ('SMF02A', 20, 2, 'N/A', ' ---'), ('SMF03A', 20, 2, 'N/A', '----'),
  ('SMF04A', 20, 2, 'N/A', ''),
  -- A controller family with one model whose characters 18-19 follow the supply voltage.
  ('RGX01-A-0000-000-01', 21, 1, 'N/A', 'Aktiv'), ('RGX01-A-0000-000-02', 21, 1, 'N/A', 'Aktiv'),
  ('RGX01-A-0000-000-03', 21, 1, 'N/A', 'Aktiv'), ('RGX01-A-0000-000-01', 21, 2, 'N/A', '0'),
  ('RGX01-A-0000-000-02', 21, 2, 'N/A', '0'), ('RGX01-A-0000-000-03', 21, 2, 'N/A', '0'),
  -- One multi-axis unit with two axes, stored under its unit pattern.
  ('DQM0200000000000000-_-__-__-__-__-__-__', 23, 1, 'N/A', '2'),
  ('DQM0200000000000000-_-__-__-__-__-__-__', 23, 2, 'N/A', 'AX01'),
  ('DQM0200000000000000-_-__-__-__-__-__-__', 23, 3, 'N/A', 'DQE010-1'),
  ('DQM0200000000000000-_-__-__-__-__-__-__', 23, 4, 'N/A', 'AX02'),
  ('DQM0200000000000000-_-__-__-__-__-__-__', 23, 5, 'N/A', 'DQE020-1');

-- ==== controllers offered with an additional component ====

-- Two controllers of the family H of productcodes.ini (HCS), whose characters 10-12 give the
-- rating: 100 is one of the ratings run with an additional component, 080 is not. Both are
-- offered for the motor family SMQ.
INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (24, 'HCS', 'Reglerdaten', 'N/A');
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, HFOLGE, UFOLGE,
    ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET) VALUES
  (24, 1, 'I_nenn', 'IN', 'A', '1', 'P-0-4046', 'Dauerstrom', 10, 1, '1,3', 'HCS___A', 'X'),
  (24, 2, 'I_max', 'Imax', 'A', '1', 'S-0-0110', 'Spitzenstrom', 10, 2, '1,3', 'HCS___B', 'X');
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('HCS01.__-100-__', 24, 1, 'N/A', '12.0', NULL, 'F'),
  ('HCS01.__-100-__', 24, 2, 'N/A', '36.0', NULL, 'F'),
  ('HCS01.__-080-__', 24, 1, 'N/A', '9.0', NULL, 'F'),
  ('HCS01.__-080-__', 24, 2, 'N/A', '27.0', NULL, 'F');
INSERT INTO KURZTYPEN (KURZTYPE, STATUS, GERAETETYP, MASKETYPENSCHLUESSEL) VALUES
  ('HCS01', 'F', '2', 'HCS01.  -   -  ');
INSERT INTO TYPENSCHLUESSELDEFINITION (KURZTYPE, FELDNUMMER, FELDBEGINN, FELDLAENGE) VALUES
  ('HCS01', 1, 1, 5), ('HCS01', 2, 7, 2), ('HCS01', 3, 10, 3), ('HCS01', 4, 14, 2);
INSERT INTO VARIANTENDEFINITION (KURZTYPE, FELDNUMMER, FELDINHALT) VALUES
  ('HCS01', 1, 'HCS01'), ('HCS01', 2, '1E'), ('HCS01', 3, '080'), ('HCS01', 3, '100'), ('HCS01', 4, 'NN');
INSERT INTO TYPENSCHLUESSEL (TYPENSCHLUESSEL) VALUES ('HCS01.1E-080-NN'), ('HCS01.1E-100-NN');
INSERT INTO ZUORDNUNG (REGLERKURZTYPE, MOTORKURZTYPE, ANTRIEBSFAMILIE) VALUES ('HCS01', 'SMQ', 'DQ-Kompakt');
INSERT INTO LOGIK_SR (MOTORKURZTYPE, REGELGERAET, ANTRIEBSFAMILIE, SPANNUNG, TAKTFREQUENZ, MS) VALUES
  ('SMQ092', 'HCS01', 'DQ-Kompakt', '400', '8', '400');

-- ==== selection-list states and controllers of other makers ====

-- Codes of the motor family whose list status is inactive or planned, in the exact words the
-- lists leave out and in other spellings that they keep.
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT) VALUES
  ('SMQ092C-6000-_', 1, 9, 'N/A', 'Inaktiv'), ('SMQ112D-4000-_', 1, 9, 'N/A', 'planung'),
  ('SMQ112D-3000-_', 1, 9, 'N/A', 'INAKTIV');

-- Two controllers of other makers under the foreign mark FR, each owned by one user, and a code
-- of the group with data but no list status.
INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (25, 'FR', 'Reglerdaten', 'N/A');
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER) VALUES
  (25, 1, 'I_nenn', 10, 1, '1'), (25, 90, 'AWL-Status', 90, 1, '1,2,3');
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT) VALUES
  ('FRX01-A', 25, 90, 'N/A', 'Aktiv'), ('FRX02-A', 25, 90, 'N/A', 'Aktiv'), ('FRX03-A', 25, 1, 'N/A', '5');
INSERT INTO FREMDREGLER (TYPENSCHLUESSEL, USER) VALUES ('FRX01-A', 'name'), ('FRX02-A', 'other');

-- The small servo series' rated torque: the continuous torque falls on a line from 8 Nm at nN
-- 3000 min-1 to Mdmin 4 Nm at n_Mdmin 5000 min-1 (MN60 is the rating of the family's larger
-- sizes).
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (45, 22, 'Mn', NULL, 'Nm', '2', NULL, 'Mn', 'Mn', 10, 22, '1', 'SKA___22', 'X', 'X'),
  (45, 23, 'MN60', NULL, 'Nm', '2', NULL, 'MN60', 'MN60', 10, 23, '1', 'SKA___23', 'X', 'X');

INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('SKA080C-____-_', 45, 22, 'N/A', '8', NULL, 'F'),
  ('SKA080C-____-_', 45, 23, 'N/A', '9', NULL, 'F');

-- The servo curves: the gear-motor factor of SMP080C; a motor SMW080C of the field-weakening
-- series (its twelfth character "2" marks the data: n_Fw_1 5000 and n_Fw_2 8000 min-1 at 566 V,
-- M_Fw_1 10 Nm, exponent 2) and a motor SML080C of the family whose short-time curve is its
-- continuous one, both with the figures of SMP080C.
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (43, 38, 'K_F_Getriebe', NULL, NULL, '2', NULL, 'K_F_Getriebe', 'K_F_Getriebe', 10, 38, '1', 'SMP___38', 'X', 'X'),
  (43, 39, 'n_Fw_1', NULL, '1/min', '0', NULL, 'n_Fw_1', 'n_Fw_1', 10, 39, '1', 'SMP___39', 'X', 'X'),
  (43, 40, 'n_Fw_2', NULL, '1/min', '0', NULL, 'n_Fw_2', 'n_Fw_2', 10, 40, '1', 'SMP___40', 'X', 'X'),
  (43, 41, 'M_Fw_1', NULL, 'Nm', '2', NULL, 'M_Fw_1', 'M_Fw_1', 10, 41, '1', 'SMP___41', 'X', 'X'),
  (43, 42, 'Fw_Pot', NULL, NULL, '2', NULL, 'Fw_Pot', 'Fw_Pot', 10, 42, '1', 'SMP___42', 'X', 'X');

INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('SMP080C-____-_', 43, 38, 'N/A', '0.9', NULL, 'F');
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status)
  SELECT 'SMW080C-____-_', TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status FROM TECHNISCHEDATEN
  WHERE TYPENSCHLUESSEL = 'SMP080C-____-_' AND TDID = 43 AND LFDNR <= 38;
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status)
  SELECT 'SML080C-____-_', TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status FROM TECHNISCHEDATEN
  WHERE TYPENSCHLUESSEL = 'SMP080C-____-_' AND TDID = 43 AND LFDNR <= 38;
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('SMW080C-____-_', 43, 39, 'N/A', '5000', NULL, 'F'),
  ('SMW080C-____-_', 43, 40, 'N/A', '8000', NULL, 'F'),
  ('SMW080C-____-_', 43, 41, 'N/A', '10', NULL, 'F'),
  ('SMW080C-____-_', 43, 42, 'N/A', '2', NULL, 'F');

-- The list run's messages.
INSERT INTO translation (SCHLUESSEL, GERMAN, ENGLISH) VALUES
  ('fehlerpwm', 'Die PWM-Frequenz fehlt', 'The PWM frequency is missing'),
  ('FehlerKeineKompi', 'Keine passende Kombination gefunden', 'No matching combination found'),
  ('fehlerbeschleunigungszeit1', 'Die Beschleunigungszeit fehlt', 'The acceleration time is missing'),
  ('FehlerS1Drehzahl', 'Die Betriebsdrehzahl liegt über der Höchstdrehzahl', 'The operating speed exceeds the maximum speed'),
  ('FehlerDauerdrehmoment', 'Kein Dauerdrehmoment', 'No continuous torque');

-- ==== the combination search ====
--
-- The servo motor SMP080 and the drive controller DQS010 as the sizing program names them by
-- short type: both are offered as ordinary products, and at 400 V and 4 kHz their families run
-- in the classes "400" and "1,5", so a search makes an alternative-class run. The linear motor
-- family offers the same two classes with the same controllers.
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (43, 43, 'AWL-Sonder', NULL, NULL, '-', NULL, 'Sonderprodukt', 'Special product', 90, 3, '1', 'SMP___43', 'X', NULL),
  (44, 14, 'AWL-Sonder', NULL, NULL, '-', NULL, 'Sonderprodukt', 'Special product', 90, 3, '1', 'DQS___14', 'X', NULL);
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('SMP080C-____-_', 43, 43, 'N/A', '0', NULL, 'F'),
  ('DQS010-_-__', 44, 14, 'N/A', '0', NULL, 'F');
INSERT INTO LOGIK_SR (MOTORKURZTYPE, REGELGERAET, ANTRIEBSFAMILIE, SPANNUNG, TAKTFREQUENZ, MS) VALUES
  ('SMP', 'DQS', 'DQ-Servo', '400', '4', '400'),
  ('SMP', 'DQS', 'DQ-Servo', '400', '4', '1,5');
INSERT INTO LOGIK_SL (MOTORKURZTYPE, REGELGERAET, SPANNUNG, TAKTFREQUENZ, MS) VALUES
  ('RVJ', 'DQS', '400', '4', '1,5'),
  ('RVJ', 'DQS', '400', '4', '400');

-- ==== the list kinds of the asynchronous, torque, linear and spindle motors ====
--
-- A drive controller DQS030 with DQS010's items: 30 A continuous and 60 A peak at 8 kHz, 36 A
-- and 72 A at 4 kHz, an average current of 30 A and a current rating of 90 A. With it every
-- motor below passes its kind's checks: the asynchronous motor AMX100B (rated 10 A, so the
-- window is 7 A to 43 A, and a magnetising current of 24 A, so sqrt(7² + 24²) = 25 A < 30 A),
-- the torque motor QRV2345 (stored under XWG with its part under QRP; 10 A x 2.0 below 60 A),
-- the linear motors YVN050 and ZVT050 (10 A; ZVT050 with a mounting factor 1.2 for
-- "Standard") and the spindle motor HSM120A (braking current 820 / 10 ohm = 82 A, not above
-- the smaller of 3.1415 x 30 A and 90 A). Their items join the definitions of the servo motor
-- SMP and the controller DQS, which hold no values of them.
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (43, 60, 'iq_nenn', 'Iq', 'A', '2', NULL, 'iq_nenn', 'iq_nenn', 10, 60, '1', 'SMP___60', 'X', 'X'),
  (43, 61, 'iq_n1', 'Iq1', 'A', '2', NULL, 'iq_n1', 'iq_n1', 10, 61, '1', 'SMP___61', 'X', 'X'),
  (43, 62, 'I_mag', 'Imag', 'A', '2', NULL, 'I_mag', 'I_mag', 10, 62, '1', 'SMP___62', 'X', 'X'),
  (43, 63, 'N_MAX', 'nmax', '1/min', '0', NULL, 'N_MAX', 'N_MAX', 10, 63, '1', 'SMP___63', 'X', 'X'),
  (43, 64, 'N_MAX_mech', 'nmech', '1/min', '0', NULL, 'N_MAX_mech', 'N_MAX_mech', 10, 64, '1', 'SMP___64', 'X', 'X'),
  (43, 65, 'I_max', 'Imax', 'A', '2', NULL, 'I_max', 'I_max', 10, 65, '1', 'SMP___65', 'X', 'X'),
  (44, 60, 'I_Favg', 'Iavg', 'A', '1', NULL, 'I_Favg', 'I_Favg', 10, 60, '1', 'DQS___60', 'X', 'X'),
  (44, 61, 'i_FRM', 'IFRM', 'A', '1', NULL, 'i_FRM', 'i_FRM', 10, 61, '1', 'DQS___61', 'X', 'X'),
  (43, 66, 'Iq_nenn', 'Iq', 'A', '2', NULL, 'Iq_nenn', 'Iq_nenn', 10, 66, '1', 'SMP___66', 'X', 'X'),
  (43, 67, 'I_max', 'Imax', 'A', '2', NULL, 'I_max', 'I_max', 10, 67, '1', 'SMP___67', 'X', 'X'),
  (43, 68, 'n_max', 'nmax', '1/min', '0', NULL, 'n_max', 'n_max', 10, 68, '1', 'SMP___68', 'X', 'X'),
  (43, 69, 'J_rot', 'Jrot', 'kgm²', '5', NULL, 'J_rot', 'J_rot', 10, 69, '1', 'SMP___69', 'X', 'X'),
  (43, 70, 'Iq_nenn', 'Iq', 'A', '2', NULL, 'Iq_nenn', 'Iq_nenn', 10, 70, '1', 'SMP___70', 'X', 'X'),
  (43, 71, 'i_max', 'Imax', 'A', '2', NULL, 'i_max', 'i_max', 10, 71, '1', 'SMP___71', 'X', 'X'),
  (43, 72, 'n_max', 'nmax', '1/min', '0', NULL, 'n_max', 'n_max', 10, 72, '1', 'SMP___72', 'X', 'X'),
  (43, 73, 'n_max_mech', 'nmech', '1/min', '0', NULL, 'n_max_mech', 'n_max_mech', 10, 73, '1', 'SMP___73', 'X', 'X'),
  (43, 74, 'bremswiderstand', 'RB', 'Ohm', '2', NULL, 'bremswiderstand', 'bremswiderstand', 10, 74, '1', 'SMP___74', 'X', 'X'),
  (43, 75, 'I_Kurz', 'Ik', 'A', '2', NULL, 'I_Kurz', 'I_Kurz', 10, 75, '1', 'SMP___75', 'X', 'X'),
  (43, 76, 'Fak_i_kurz', 'fk', NULL, '2', NULL, 'Fak_i_kurz', 'Fak_i_kurz', 10, 76, '1', 'SMP___76', 'X', 'X'),
  (43, 77, 'Iq_nenn', 'Iq', 'A', '2', NULL, 'Iq_nenn', 'Iq_nenn', 10, 77, '1', 'SMP___77', 'X', 'X'),
  (43, 78, 'i_max', 'Imax', 'A', '2', NULL, 'i_max', 'i_max', 10, 78, '1', 'SMP___78', 'X', 'X'),
  (43, 79, 'FAK_Anbauart_Standard', 'fA', NULL, '2', NULL, 'FAK_Anbauart_Standard', 'FAK_Anbauart_Standard', 10, 79, '1', 'SMP___79', 'X', 'X');

INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status)
  SELECT 'DQS030-_-__', TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status FROM TECHNISCHEDATEN
  WHERE TYPENSCHLUESSEL = 'DQS010-_-__' AND TDID = 44 AND LFDNR NOT IN (1, 2, 6, 7);
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('DQS030-_-__', 44, 1, 'N/A', '60', NULL, 'F'),
  ('DQS030-_-__', 44, 2, 'N/A', '30', NULL, 'F'),
  ('DQS030-_-__', 44, 6, 'N/A', '72', NULL, 'F'),
  ('DQS030-_-__', 44, 7, 'N/A', '36', NULL, 'F'),
  ('DQS030-_-__', 44, 60, 'N/A', '30', NULL, 'F'),
  ('DQS030-_-__', 44, 61, 'N/A', '90', NULL, 'F'),
  ('AMX100B-____-_', 43, 60, 'N/A', '10', NULL, 'F'),
  ('AMX100B-____-_', 43, 61, 'N/A', '8', NULL, 'F'),
  ('AMX100B-____-_', 43, 62, 'N/A', '24', NULL, 'F'),
  ('AMX100B-____-_', 43, 63, 'N/A', '6000', NULL, 'F'),
  ('AMX100B-____-_', 43, 64, 'N/A', '5000', NULL, 'F'),
  ('AMX100B-____-_', 43, 65, 'N/A', '30', NULL, 'F'),
  ('XWG2345-_', 43, 66, 'N/A', '10', NULL, 'F'),
  ('XWG2345-_', 43, 67, 'N/A', '30', NULL, 'F'),
  ('XWG2345-_', 43, 68, 'N/A', '3000', NULL, 'F'),
  ('QRP2345-__-____-____', 43, 69, 'N/A', '0.01', NULL, 'F'),
  ('HSM120A-____-_', 43, 70, 'N/A', '10', NULL, 'F'),
  ('HSM120A-____-_', 43, 71, 'N/A', '30', NULL, 'F'),
  ('HSM120A-____-_', 43, 72, 'N/A', '20000', NULL, 'F'),
  ('HSM120A-____-_', 43, 73, 'N/A', '18000', NULL, 'F'),
  ('HSM120A-____-_', 43, 74, 'N/A', '10', NULL, 'F'),
  ('HSM120A-____-_', 43, 75, 'N/A', '50', NULL, 'F'),
  ('HSM120A-____-_', 43, 76, 'N/A', '1', NULL, 'F'),
  ('YVN050-____', 43, 77, 'N/A', '10', NULL, 'F'),
  ('YVN050-____', 43, 78, 'N/A', '30', NULL, 'F'),
  ('ZVT050-____', 43, 77, 'N/A', '10', NULL, 'F'),
  ('ZVT050-____', 43, 78, 'N/A', '30', NULL, 'F'),
  ('ZVT050-____', 43, 79, 'N/A', '1.2', NULL, 'F');

INSERT INTO translation (SCHLUESSEL, GERMAN, ENGLISH) VALUES
  ('fehlerkz_10s', 'Der Kurzzeitfaktor 10 s fehlt', 'The short-time factor 10 s is missing'),
  ('fehlerkz_60s', 'Der Kurzzeitfaktor 60 s fehlt', 'The short-time factor 60 s is missing'),
  ('fehlerbetriebsdrehzahl', 'Die Betriebsdrehzahl fehlt', 'The operating speed is missing'),
  ('FehlerBeschleunigungszeit1', 'Die Beschleunigungszeit der Servoliste fehlt',
    'The acceleration time of the servo list is missing');

-- ==== the main-spindle list of the synchronous motors ====
--
-- A spindle motor SPQ160B (100 Nm and 40 A at standstill, 250 Nm and 120 A at most, linear up to
-- 1.5 times its standstill current), a drive controller DQC060 (150 A peak, 100 A short-time,
-- 60 A continuous at 4 kHz) and a supply FVS540 of another make, whose DC bus stands at 540 V
-- with 120 kW continuous power there, give one combination worked out by hand. Voltage-limit
-- speeds 2000/6500 min-1 at 540 V and 3000/8000 min-1 at 750 V; the temperature rise grows in
-- proportion to the speed (5 K and 20 K at 1000 and 4000 min-1 for 60 K, 8 K and 32 K for 100 K).
INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (47, 'SPQ', 'Motordaten', 'N/A');
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (47, 1, 'M_Stillstand_60', 'M0', 'Nm', '1', NULL, 'Stillstandsmoment 60 K', 'Standstill torque 60 K', 10, 1, '1', 'SPQ___1', 'X', 'X'),
  (47, 2, 'I_Stillstand_60', 'I0', 'A', '1', NULL, 'Stillstandsstrom 60 K', 'Standstill current 60 K', 10, 2, '1', 'SPQ___2', 'X', 'X'),
  (47, 3, 'M_Stillstand_100', 'M0', 'Nm', '1', NULL, 'Stillstandsmoment 100 K', 'Standstill torque 100 K', 10, 3, '1', 'SPQ___3', 'X', 'X'),
  (47, 4, 'I_Stillstand_100', 'I0', 'A', '1', NULL, 'Stillstandsstrom 100 K', 'Standstill current 100 K', 10, 4, '1', 'SPQ___4', 'X', 'X'),
  (47, 5, 'I_Stillstand_S', 'I0S', 'A', '1', NULL, 'Stillstandsstrom mit Lüfter', 'Standstill current with fan', 10, 5, '1', 'SPQ___5', 'X', 'X'),
  (47, 6, 'I_Stillstand_L', 'I0L', 'A', '1', NULL, 'Stillstandsstrom flüssigkeitsgekühlt', 'Standstill current liquid-cooled', 10, 6, '1', 'SPQ___6', 'X', 'X'),
  (47, 7, 'K_F_Luefter', 'kF', NULL, '2', NULL, 'Kühlfaktor mit Lüfter', 'Cooling factor with fan', 10, 7, '1', 'SPQ___7', 'X', 'X'),
  (47, 8, 'K_F_Liquid', 'kL', NULL, '2', NULL, 'Kühlfaktor flüssigkeitsgekühlt', 'Cooling factor liquid-cooled', 10, 8, '1', 'SPQ___8', 'X', 'X'),
  (47, 9, 'K_F_Getriebe', 'kG', NULL, '2', NULL, 'Getriebefaktor', 'Gearbox factor', 10, 9, '1', 'SPQ___9', 'X', 'X'),
  (47, 10, 'M_max', 'Mmax', 'Nm', '1', NULL, 'Maximalmoment', 'Maximum torque', 10, 10, '1', 'SPQ___10', 'X', 'X'),
  (47, 11, 'I_max', 'Imax', 'A', '1', NULL, 'Maximalstrom', 'Maximum current', 10, 11, '1', 'SPQ___11', 'X', 'X'),
  (47, 12, 'K_I_saett', 'kI', NULL, '2', NULL, 'Sättigungsknick', 'Saturation knee', 10, 12, '1', 'SPQ___12', 'X', 'X'),
  (47, 13, 'UDCmin', 'U1', 'V', '0', NULL, 'UDCmin', 'UDCmin', 20, 1, '1', 'SPQ___13', 'X', 'X'),
  (47, 14, 'n_UDCmin_Mmax', 'nA1', '1/min', '0', NULL, 'n_UDCmin_Mmax', 'n_UDCmin_Mmax', 20, 2, '1', 'SPQ___14', 'X', 'X'),
  (47, 15, 'n_UDCmin_M0', 'nB1', '1/min', '0', NULL, 'n_UDCmin_M0', 'n_UDCmin_M0', 20, 3, '1', 'SPQ___15', 'X', 'X'),
  (47, 16, 'UDCmax', 'U2', 'V', '0', NULL, 'UDCmax', 'UDCmax', 20, 4, '1', 'SPQ___16', 'X', 'X'),
  (47, 17, 'n_UDCmax_Mmax', 'nA2', '1/min', '0', NULL, 'n_UDCmax_Mmax', 'n_UDCmax_Mmax', 20, 5, '1', 'SPQ___17', 'X', 'X'),
  (47, 18, 'n_UDCmax_M0', 'nB2', '1/min', '0', NULL, 'n_UDCmax_M0', 'n_UDCmax_M0', 20, 6, '1', 'SPQ___18', 'X', 'X'),
  (47, 19, 'n_max', 'nmax', '1/min', '1', NULL, 'Maximaldrehzahl', 'Maximum speed', 20, 7, '1', 'SPQ___19', 'X', 'X'),
  (47, 20, 'dT_virt', 'dTvirt', 'K', '0', NULL, 'dT_virt', 'dT_virt', 30, 1, '1', 'SPQ___20', 'X', 'X'),
  (47, 21, 'Delta_T1_60', 'dT1', 'K', '0', NULL, 'Delta_T1_60', 'Delta_T1_60', 30, 2, '1', 'SPQ___21', 'X', 'X'),
  (47, 22, 'n_L1_60', 'nL1', '1/min', '0', NULL, 'n_L1_60', 'n_L1_60', 30, 3, '1', 'SPQ___22', 'X', 'X'),
  (47, 23, 'Delta_T2_60', 'dT2', 'K', '0', NULL, 'Delta_T2_60', 'Delta_T2_60', 30, 4, '1', 'SPQ___23', 'X', 'X'),
  (47, 24, 'n_L2_60', 'nL2', '1/min', '0', NULL, 'n_L2_60', 'n_L2_60', 30, 5, '1', 'SPQ___24', 'X', 'X'),
  (47, 25, 'Delta_Tmax_60', 'dTmax', 'K', '0', NULL, 'Delta_Tmax_60', 'Delta_Tmax_60', 30, 6, '1', 'SPQ___25', 'X', 'X'),
  (47, 26, 'Delta_T1_100', 'dT1', 'K', '0', NULL, 'Delta_T1_100', 'Delta_T1_100', 30, 7, '1', 'SPQ___26', 'X', 'X'),
  (47, 27, 'n_L1_100', 'nL1', '1/min', '0', NULL, 'n_L1_100', 'n_L1_100', 30, 8, '1', 'SPQ___27', 'X', 'X'),
  (47, 28, 'Delta_T2_100', 'dT2', 'K', '0', NULL, 'Delta_T2_100', 'Delta_T2_100', 30, 9, '1', 'SPQ___28', 'X', 'X'),
  (47, 29, 'n_L2_100', 'nL2', '1/min', '0', NULL, 'n_L2_100', 'n_L2_100', 30, 10, '1', 'SPQ___29', 'X', 'X'),
  (47, 30, 'Delta_Tmax_100', 'dTmax', 'K', '0', NULL, 'Delta_Tmax_100', 'Delta_Tmax_100', 30, 11, '1', 'SPQ___30', 'X', 'X'),
  (47, 31, 'R_12', 'R12', 'Ohm', '2', NULL, 'Wicklungswiderstand', 'Winding resistance', 40, 1, '1', 'SPQ___31', 'X', 'X'),
  (47, 32, 'Polpaarzahl', 'p', NULL, '0', NULL, 'Polpaarzahl', 'Pole pairs', 40, 2, '1', 'SPQ___32', 'X', 'X'),
  (47, 33, 'J_rot', 'Jrot', 'kgm²', '3', NULL, 'Rotorträgheitsmoment', 'Rotor moment of inertia', 40, 3, '1', 'SPQ___33', 'X', 'X'),
  (47, 34, 'AWL-Status', NULL, NULL, '-', NULL, 'AWL-Status', 'AWL-Status', 90, 1, '1', 'SPQ___34', 'X', 'X'),
  (44, 15, 'Ikb44%_4KHz', 'Ikb', 'A', '1', NULL, 'Ikb44%_4KHz', 'Ikb44%_4KHz', 10, 15, '1', 'DQS___15', 'X', 'X'),
  (44, 16, 'Ikb44%_8KHz', 'Ikb', 'A', '1', NULL, 'Ikb44%_8KHz', 'Ikb44%_8KHz', 10, 16, '1', 'DQS___16', 'X', 'X');

INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('SPQ160B-____-_', 47, 1, 'N/A', '100', NULL, 'F'),
  ('SPQ160B-____-_', 47, 2, 'N/A', '40', NULL, 'F'),
  ('SPQ160B-____-_', 47, 3, 'N/A', '120', NULL, 'F'),
  ('SPQ160B-____-_', 47, 4, 'N/A', '48', NULL, 'F'),
  ('SPQ160B-____-_', 47, 5, 'N/A', '52', NULL, 'F'),
  ('SPQ160B-____-_', 47, 6, 'N/A', '60', NULL, 'F'),
  ('SPQ160B-____-_', 47, 7, 'N/A', '1.3', NULL, 'F'),
  ('SPQ160B-____-_', 47, 8, 'N/A', '1.5', NULL, 'F'),
  ('SPQ160B-____-_', 47, 9, 'N/A', '0.9', NULL, 'F'),
  ('SPQ160B-____-_', 47, 10, 'N/A', '250', NULL, 'F'),
  ('SPQ160B-____-_', 47, 11, 'N/A', '120', NULL, 'F'),
  ('SPQ160B-____-_', 47, 12, 'N/A', '1.5', NULL, 'F'),
  ('SPQ160B-____-_', 47, 13, 'N/A', '540', NULL, 'F'),
  ('SPQ160B-____-_', 47, 14, 'N/A', '2000', NULL, 'F'),
  ('SPQ160B-____-_', 47, 15, 'N/A', '6500', NULL, 'F'),
  ('SPQ160B-____-_', 47, 16, 'N/A', '750', NULL, 'F'),
  ('SPQ160B-____-_', 47, 17, 'N/A', '3000', NULL, 'F'),
  ('SPQ160B-____-_', 47, 18, 'N/A', '8000', NULL, 'F'),
  ('SPQ160B-____-_', 47, 19, 'N/A', '6000', NULL, 'F'),
  ('SPQ160B-____-_', 47, 20, 'N/A', '10', NULL, 'F'),
  ('SPQ160B-____-_', 47, 21, 'N/A', '5', NULL, 'F'),
  ('SPQ160B-____-_', 47, 22, 'N/A', '1000', NULL, 'F'),
  ('SPQ160B-____-_', 47, 23, 'N/A', '20', NULL, 'F'),
  ('SPQ160B-____-_', 47, 24, 'N/A', '4000', NULL, 'F'),
  ('SPQ160B-____-_', 47, 25, 'N/A', '60', NULL, 'F'),
  ('SPQ160B-____-_', 47, 26, 'N/A', '8', NULL, 'F'),
  ('SPQ160B-____-_', 47, 27, 'N/A', '1000', NULL, 'F'),
  ('SPQ160B-____-_', 47, 28, 'N/A', '32', NULL, 'F'),
  ('SPQ160B-____-_', 47, 29, 'N/A', '4000', NULL, 'F'),
  ('SPQ160B-____-_', 47, 30, 'N/A', '100', NULL, 'F'),
  ('SPQ160B-____-_', 47, 31, 'N/A', '0.2', NULL, 'F'),
  ('SPQ160B-____-_', 47, 32, 'N/A', '4', NULL, 'F'),
  ('SPQ160B-____-_', 47, 33, 'N/A', '0.085', NULL, 'F'),
  ('SPQ160B-____-_', 47, 34, 'N/A', 'AKTIV', NULL, 'F'),
  -- the controller: 150, 100, 75 and 60 A at 4 kHz, 120, 80, 60 and 48 A at 8 kHz
  ('DQC060-_-__', 44, 6, 'N/A', '150', NULL, 'F'),
  ('DQC060-_-__', 44, 15, 'N/A', '100', NULL, 'F'),
  ('DQC060-_-__', 44, 8, 'N/A', '75', NULL, 'F'),
  ('DQC060-_-__', 44, 7, 'N/A', '60', NULL, 'F'),
  ('DQC060-_-__', 44, 1, 'N/A', '120', NULL, 'F'),
  ('DQC060-_-__', 44, 16, 'N/A', '80', NULL, 'F'),
  ('DQC060-_-__', 44, 3, 'N/A', '60', NULL, 'F'),
  ('DQC060-_-__', 44, 2, 'N/A', '48', NULL, 'F'),
  -- the foreign controller and the axes of the multi-axis unit with the same 4 kHz currents
  ('FRX010-1', 44, 6, 'N/A', '150', NULL, 'F'),
  ('FRX010-1', 44, 15, 'N/A', '100', NULL, 'F'),
  ('FRX010-1', 44, 8, 'N/A', '75', NULL, 'F'),
  ('FRX010-1', 44, 7, 'N/A', '60', NULL, 'F'),
  ('DQAGVZ010-_-N20', 44, 6, 'N/A', '150', NULL, 'F'),
  ('DQAGVZ010-_-N20', 44, 15, 'N/A', '100', NULL, 'F'),
  ('DQAGVZ010-_-N20', 44, 8, 'N/A', '75', NULL, 'F'),
  ('DQAGVZ010-_-N20', 44, 7, 'N/A', '60', NULL, 'F'),
  -- the supply: its DC bus at 540 V (650 V), where every power is its first (second) value
  ('FVS540-1', 41, 6, 'N/A', 'AKTIV', NULL, 'F'),
  ('FVS540-1', 41, 7, 'N/A', '120', NULL, 'F'),
  ('FVS540-1', 41, 8, 'N/A', '132', NULL, 'F'),
  ('FVS540-1', 41, 9, 'N/A', '150', NULL, 'F'),
  ('FVS540-1', 41, 10, 'N/A', '165', NULL, 'F'),
  ('FVS540-1', 41, 11, 'N/A', '180', NULL, 'F'),
  ('FVS540-1', 41, 12, 'N/A', '198', NULL, 'F'),
  ('FVS540-1', 41, 13, 'N/A', '200', NULL, 'F'),
  ('FVS540-1', 41, 14, 'N/A', '220', NULL, 'F'),
  ('FVS540-1', 41, 15, 'N/A', '540', NULL, 'F'),
  ('FVS540-1', 41, 16, 'N/A', '650', NULL, 'F');

-- The same combination as the sizing program names it by short type: motor and controller are
-- ordinary products of their families (the controller's status belongs to its own family DQC),
-- and the supply FVS540 stands for its one product.
INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (48, 'DQC', 'Reglerdaten', 'N/A');
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (47, 35, 'AWL-Sonder', NULL, NULL, '-', NULL, 'Sonderprodukt', 'Special product', 90, 2, '1', 'SPQ___35', 'X', NULL),
  (48, 1, 'AWL-Status', NULL, NULL, '-', NULL, 'AWL-Status', 'AWL-Status', 90, 1, '1', 'DQC___G', 'X', 'X'),
  (48, 2, 'AWL-Sonder', NULL, NULL, '-', NULL, 'Sonderprodukt', 'Special product', 90, 2, '1', 'DQC___H', 'X', NULL);
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('SPQ160B-____-_', 47, 35, 'N/A', '0', NULL, 'F'),
  ('DQC060-_-__', 48, 1, 'N/A', 'AKTIV', NULL, 'F'),
  ('DQC060-_-__', 48, 2, 'N/A', '0', NULL, 'F');
INSERT INTO VERSORGUNG (TS, KT) VALUES ('FVS540-1', 'FVS540');

-- ==== the main list of the built-in torque motors ====
--
-- A torque motor QRV150B (stored under XWG with its part under QRP, as QRV2345 is): rated 100 Nm
-- at 10 A and 500 min-1 with 10 Nm/A, 200 Nm at 25 A at most, 1000 min-1 (1200 min-1
-- mechanically); a drive controller DQC020 with 30 A peak and 20 A continuous at 4 kHz. On the
-- supply FVS540 (540 V, so no speed is scaled) the list run's saturation check passes with
-- 10 A x 2.0 below 30 A.
-- The kit's release status lies under a product group of the prefix it is stored under (XWG);
-- the group of the prefix callers name (QRV) says that the status depends on type-code field 1.
INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (50, 'QRV', 'Motordaten', 'N/A'),
  (51, 'XWG', 'Motordaten', 'N/A');
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (50, 1, 'AWL-Status', NULL, NULL, '-', NULL, 'AWL-Status', 'AWL-Status', 90, 1, '1', 'QRV___1', 'X', 'X'),
  (51, 1, 'AWL-Status', NULL, NULL, '-', NULL, 'AWL-Status', 'AWL-Status', 90, 1, '1', 'XWG___1', 'X', 'X');
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (43, 80, 'M_nenn', 'MN', 'Nm', '1', NULL, 'Nennmoment', 'Rated torque', 10, 80, '1', 'SMP___80', 'X', 'X'),
  (43, 81, 'K_M_nenn', 'kM', 'Nm/A', '2', NULL, 'Drehmomentkonstante', 'Torque constant', 10, 81, '1', 'SMP___81', 'X', 'X'),
  (43, 82, 'n_nenn', 'nN', '1/min', '0', NULL, 'Nenndrehzahl', 'Rated speed', 10, 82, '1', 'SMP___82', 'X', 'X'),
  (43, 83, 'nmaxtyp', 'nmaxtyp', '1/min', '0', NULL, 'nmaxtyp', 'nmaxtyp', 10, 83, '1', 'SMP___83', 'X', 'X'),
  (43, 84, 'J_rot', 'Jrot', 'kgm²', '2', NULL, 'J_rot', 'J_rot', 10, 84, '1', 'SMP___84', 'X', 'X');
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('XWG150B-____-_', 43, 80, 'N/A', '100', NULL, 'F'),
  ('XWG150B-____-_', 43, 14, 'N/A', '200', NULL, 'F'),
  ('XWG150B-____-_', 43, 66, 'N/A', '10', NULL, 'F'),
  ('XWG150B-____-_', 43, 67, 'N/A', '25', NULL, 'F'),
  ('XWG150B-____-_', 43, 81, 'N/A', '10', NULL, 'F'),
  ('XWG150B-____-_', 43, 82, 'N/A', '500', NULL, 'F'),
  ('XWG150B-____-_', 43, 68, 'N/A', '1000', NULL, 'F'),
  ('XWG150B-____-_', 43, 73, 'N/A', '1200', NULL, 'F'),
  ('XWG150B-____-_', 43, 2, 'N/A', '11', NULL, 'F'),
  ('XWG150B-____-_', 43, 23, 'N/A', '1.2', NULL, 'F'),
  ('XWG150B-____-_', 43, 83, 'N/A', '1000', NULL, 'F'),
  ('XWG150B-____-_', 43, 1, 'N/A', '10', NULL, 'F'),
  ('XWG150B-____-_', 51, 1, 'N/A', 'AKTIV', NULL, 'F'),
  ('QRP150B-__-____-____', 43, 84, 'N/A', '0.05', NULL, 'F'),
  ('DQC020-_-__', 44, 6, 'N/A', '30', NULL, 'F'),
  ('DQC020-_-__', 44, 7, 'N/A', '20', NULL, 'F'),
  ('DQC020-_-__', 44, 8, 'N/A', '15', NULL, 'F'),
  ('DQC020-_-__', 44, 10, 'N/A', '12', NULL, 'F'),
  ('DQC020-_-__', 44, 11, 'N/A', '2', NULL, 'F'),
  ('DQC020-_-__', 48, 1, 'N/A', 'AKTIV', NULL, 'F'),
  ('DQC020-_-__', 48, 2, 'N/A', '0', NULL, 'F'),
  -- the motor as the sizing program names it by short type: an ordinary product of its family
  ('QRV150B-____-_', 43, 43, 'N/A', '0', NULL, 'F');

-- ==== the main-spindle list of the asynchronous motors ====
--
-- An asynchronous spindle motor ASM132B (rated torque-producing current 20 A and magnetising
-- current 8 A, 1.5 Nm/A, 0.32 ohm and 5.5 mH with the added winding, two pole pairs, field
-- weakening 1.2 / sqrt(12000 min-1), 6000 min-1 at most, rated at 3000 min-1), a second one of the
-- newer spindle family ASP with the same figures under the newer keys, a drive controller DQC018
-- (18 A continuous, 54 A peak, 30 A short-time at 4 kHz; 15, 45 and 25 A at 8 kHz) and a supply
-- TVS540 whose DC-bus powers are FVS540's table: at 400 V its DC bus stands at 566.04 V with
-- 122.84 kW continuous power there. Together they give one combination worked out by hand.
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (43, 131, 'K_M_nenn', 'KM', 'Nm/A', '3', NULL, 'K_M_nenn', 'K_M_nenn', 10, 131, '1', 'SMP___131', 'X', 'X'),
  (43, 132, 'K_M_derat', 'KMd', 'Nm/A', '3', NULL, 'K_M_derat', 'K_M_derat', 10, 132, '1', 'SMP___132', 'X', 'X'),
  (43, 133, 'M_nenn', 'Mn', 'Nm', '1', NULL, 'M_nenn', 'M_nenn', 10, 133, '1', 'SMP___133', 'X', 'X'),
  (43, 134, 'Fak_P_DC', 'fPDC', NULL, '2', NULL, 'Fak_P_DC', 'Fak_P_DC', 10, 134, '1', 'SMP___134', 'X', 'X'),
  (43, 135, 'Fak_add_R', 'Radd', 'Ohm', '2', NULL, 'Fak_add_R', 'Fak_add_R', 10, 135, '1', 'SMP___135', 'X', 'X'),
  (43, 136, 'L_12', 'L12', 'mH', '2', NULL, 'L_12', 'L_12', 10, 136, '1', 'SMP___136', 'X', 'X'),
  (43, 137, 'Fak_add_L', 'Ladd', 'mH', '2', NULL, 'Fak_add_L', 'Fak_add_L', 10, 137, '1', 'SMP___137', 'X', 'X'),
  (43, 138, 'Fak_a_0', 'fa0', NULL, '2', NULL, 'Fak_a_0', 'Fak_a_0', 10, 138, '1', 'SMP___138', 'X', 'X'),
  (43, 139, 'Fak_n_0', 'fn0', '1/min', '0', NULL, 'Fak_n_0', 'Fak_n_0', 10, 139, '1', 'SMP___139', 'X', 'X'),
  (43, 140, 'eta', 'eta', NULL, '2', NULL, 'eta', 'eta', 10, 140, '1', 'SMP___140', 'X', 'X'),
  (43, 141, 'n_nenn', 'nN', '1/min', '0', NULL, 'n_nenn', 'n_nenn', 10, 141, '1', 'SMP___141', 'X', 'X'),
  (43, 142, 'nmaxtyp', 'nmt', '1/min', '0', NULL, 'nmaxtyp', 'nmaxtyp', 10, 142, '1', 'SMP___142', 'X', 'X');
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('ASM132B-____-_', 43, 60, 'N/A', '20', NULL, 'F'),
  ('ASM132B-____-_', 43, 62, 'N/A', '8', NULL, 'F'),
  ('ASM132B-____-_', 43, 131, 'N/A', '1.5', NULL, 'F'),
  ('ASM132B-____-_', 43, 133, 'N/A', '30', NULL, 'F'),
  ('ASM132B-____-_', 43, 134, 'N/A', '0.9', NULL, 'F'),
  ('ASM132B-____-_', 43, 23, 'N/A', '0.3', NULL, 'F'),
  ('ASM132B-____-_', 43, 135, 'N/A', '0.02', NULL, 'F'),
  ('ASM132B-____-_', 43, 136, 'N/A', '5', NULL, 'F'),
  ('ASM132B-____-_', 43, 137, 'N/A', '0.5', NULL, 'F'),
  ('ASM132B-____-_', 43, 2, 'N/A', '2', NULL, 'F'),
  ('ASM132B-____-_', 43, 138, 'N/A', '1.2', NULL, 'F'),
  ('ASM132B-____-_', 43, 139, 'N/A', '12000', NULL, 'F'),
  ('ASM132B-____-_', 43, 140, 'N/A', '0.9', NULL, 'F'),
  ('ASM132B-____-_', 43, 68, 'N/A', '6000', NULL, 'F'),
  ('ASM132B-____-_', 43, 64, 'N/A', '7000', NULL, 'F'),
  ('ASM132B-____-_', 43, 141, 'N/A', '3000', NULL, 'F'),
  ('ASM132B-____-_', 43, 71, 'N/A', '55', NULL, 'F'),
  ('ASM132B-____-_', 43, 69, 'N/A', '0.045', NULL, 'F'),
  ('ASM132B-____-_', 43, 142, 'N/A', '6000', NULL, 'F'),
  ('ASM132B-____-_', 43, 1, 'N/A', '10', NULL, 'F'),
  ('ASM132B-____-_', 43, 35, 'N/A', 'AKTIV', NULL, 'F'),
  ('DQC018-_-__', 44, 7, 'N/A', '18', NULL, 'F'),
  ('DQC018-_-__', 44, 6, 'N/A', '54', NULL, 'F'),
  ('DQC018-_-__', 44, 15, 'N/A', '30', NULL, 'F'),
  ('DQC018-_-__', 44, 2, 'N/A', '15', NULL, 'F'),
  ('DQC018-_-__', 44, 1, 'N/A', '45', NULL, 'F'),
  ('DQC018-_-__', 44, 16, 'N/A', '25', NULL, 'F'),
  ('DQC018-_-__', 48, 1, 'N/A', 'AKTIV', NULL, 'F');
-- The newer motor: the rated current and the torque constant under their newer keys.
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status)
  SELECT 'ASP132B-____-_', TDID, CASE LFDNR WHEN 60 THEN 61 ELSE LFDNR END, ZUSATZKOMPONENTE, WERT, SCHEITEL,
    Status FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'ASM132B-____-_';
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('ASP132B-____-_', 43, 132, 'N/A', '1.5', NULL, 'F');
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status)
  SELECT 'TVS540-1', TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status FROM TECHNISCHEDATEN
  WHERE TYPENSCHLUESSEL = 'FVS540-1';
-- The combination as the sizing program names it by short type: ordinary products of their
-- families (the motor's list status belongs to its own family ASM), and the supply TVS540
-- standing for its one product.
INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (61, 'ASM', 'Motordaten', 'N/A');
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (61, 1, 'AWL-Status', NULL, NULL, '-', NULL, 'AWL-Status', 'AWL-Status', 90, 1, '1', 'ASM___1', 'X', 'X'),
  (61, 2, 'AWL-Sonder', NULL, NULL, '-', NULL, 'Sonderprodukt', 'Special product', 90, 2, '1', 'ASM___2', 'X', NULL);
UPDATE TECHNISCHEDATEN SET TDID = 61, LFDNR = 1 WHERE TYPENSCHLUESSEL IN ('ASM132B-____-_', 'ASP132B-____-_')
  AND TDID = 43 AND LFDNR = 35;
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('ASM132B-____-_', 61, 2, 'N/A', '0', NULL, 'F'),
  ('DQC018-_-__', 48, 2, 'N/A', '0', NULL, 'F');
INSERT INTO VERSORGUNG (TS, KT) VALUES ('TVS540-1', 'TVS540');

-- ==== the S1 list of the synchronous motors ====
--
-- The worked controller's currents of the three duty classes at 4 kHz: the short-time class 2.0
-- (35 A continuous, 70 A for 10 s, 56 A for 60 s), the class 1.5 (45, 67.5 and 54 A) and the
-- standstill current 45 A; its continuous current 60 A is the third class.
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (44, 17, 'Icont_Ikz2.0/10s_4kHz', 'Ic', 'A', '1', NULL, 'Icont_Ikz2.0/10s_4kHz', 'Icont_Ikz2.0/10s_4kHz', 10, 17, '1', 'DQS___17', 'X', 'X'),
  (44, 18, 'Ikz2.0/10s_4kHz', 'Ikz', 'A', '1', NULL, 'Ikz2.0/10s_4kHz', 'Ikz2.0/10s_4kHz', 10, 18, '1', 'DQS___18', 'X', 'X'),
  (44, 19, 'Ikz2.0/60s_4kHz', 'Ikz', 'A', '1', NULL, 'Ikz2.0/60s_4kHz', 'Ikz2.0/60s_4kHz', 10, 19, '1', 'DQS___19', 'X', 'X'),
  (44, 20, 'Icont_Ikz1.5/10s_4kHz', 'Ic', 'A', '1', NULL, 'Icont_Ikz1.5/10s_4kHz', 'Icont_Ikz1.5/10s_4kHz', 10, 20, '1', 'DQS___20', 'X', 'X'),
  (44, 21, 'Ikz1.5/10s_4kHz', 'Ikz', 'A', '1', NULL, 'Ikz1.5/10s_4kHz', 'Ikz1.5/10s_4kHz', 10, 21, '1', 'DQS___21', 'X', 'X'),
  (44, 22, 'Ikz1.5/60s_4kHz', 'Ikz', 'A', '1', NULL, 'Ikz1.5/60s_4kHz', 'Ikz1.5/60s_4kHz', 10, 22, '1', 'DQS___22', 'X', 'X');
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('DQC060-_-__', 44, 17, 'N/A', '35', NULL, 'F'),
  ('DQC060-_-__', 44, 18, 'N/A', '70', NULL, 'F'),
  ('DQC060-_-__', 44, 19, 'N/A', '56', NULL, 'F'),
  ('DQC060-_-__', 44, 20, 'N/A', '45', NULL, 'F'),
  ('DQC060-_-__', 44, 21, 'N/A', '67.5', NULL, 'F'),
  ('DQC060-_-__', 44, 22, 'N/A', '54', NULL, 'F'),
  ('DQC060-_-__', 44, 10, 'N/A', '45', NULL, 'F');

-- The worked asynchronous combination's controller DQC018 in the three overload classes at 4 kHz:
-- the class 2.0 (15 A base current, 30 A for 10 s, 24 A for 60 s), the class 1.5 (17, 25.5 and
-- 21 A), standstill 16 A at 2 Hz, and 27 A and 24 A as its servo currents.
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('DQC018-_-__', 44, 17, 'N/A', '15', NULL, 'F'),
  ('DQC018-_-__', 44, 18, 'N/A', '30', NULL, 'F'),
  ('DQC018-_-__', 44, 19, 'N/A', '24', NULL, 'F'),
  ('DQC018-_-__', 44, 20, 'N/A', '17', NULL, 'F'),
  ('DQC018-_-__', 44, 21, 'N/A', '25.5', NULL, 'F'),
  ('DQC018-_-__', 44, 22, 'N/A', '21', NULL, 'F'),
  ('DQC018-_-__', 44, 10, 'N/A', '16', NULL, 'F'),
  ('DQC018-_-__', 44, 11, 'N/A', '2', NULL, 'F'),
  ('DQC018-_-__', 44, 8, 'N/A', '27', NULL, 'F'),
  ('DQC018-_-__', 44, 9, 'N/A', '24', NULL, 'F');

-- The servo list of the asynchronous motors on the two-axis unit WJR02 at 8 kHz: the axes' 20 A
-- short-time current.
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('DQAGVZ010-_-N20', 44, 16, 'N/A', '20', NULL, 'F');

-- A motor SK100A of the small synchronous servo family, built on the worked spindle motor's
-- items: 10 Nm and 4 A at standstill, 25 Nm and 12 A at most, and its rated torque falling on a
-- line from 10 Nm at nN 2000 min-1 to Mdmin 4 Nm at n_Mdmin 5000 min-1.
INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (49, 'SK1', 'Motordaten', 'N/A');
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten)
  SELECT 49, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E, HFOLGE, UFOLGE,
    ABHAENGIGVONFELDNUMMER, REPLACE(TYPENSCHLUESSEL, 'SPQ', 'SK1'), VORNNET, Auswahldaten
  FROM TECHDATDETAILDATEN WHERE TDID = 47;
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (49, 36, 'nN', NULL, '1/min', '0', NULL, 'nN', 'nN', 40, 4, '1', 'SK1___36', 'X', 'X'),
  (49, 37, 'Mdmin', NULL, 'Nm', '2', NULL, 'Mdmin', 'Mdmin', 40, 5, '1', 'SK1___37', 'X', 'X'),
  (49, 38, 'n_Mdmin', NULL, '1/min', '0', NULL, 'n_Mdmin', 'n_Mdmin', 40, 6, '1', 'SK1___38', 'X', 'X');
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status)
  SELECT 'SK100A-____-_', 49, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status
  FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'SPQ160B-____-_' AND TDID = 47;
UPDATE TECHNISCHEDATEN SET WERT = '10' WHERE TYPENSCHLUESSEL = 'SK100A-____-_' AND LFDNR = 1;
UPDATE TECHNISCHEDATEN SET WERT = '4' WHERE TYPENSCHLUESSEL = 'SK100A-____-_' AND LFDNR = 2;
UPDATE TECHNISCHEDATEN SET WERT = '25' WHERE TYPENSCHLUESSEL = 'SK100A-____-_' AND LFDNR = 10;
UPDATE TECHNISCHEDATEN SET WERT = '12' WHERE TYPENSCHLUESSEL = 'SK100A-____-_' AND LFDNR = 11;
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('SK100A-____-_', 49, 36, 'N/A', '2000', NULL, 'F'),
  ('SK100A-____-_', 49, 37, 'N/A', '4', NULL, 'F'),
  ('SK100A-____-_', 49, 38, 'N/A', '5000', NULL, 'F');

-- ==== the high-speed spindle lists ====
--
-- A high-speed spindle motor HSM160B (20 Nm at its rated q-current 20 A, 40 Nm from i_max 50 A
-- on, q-to-d ratio 3, 2 pole pairs, 2.0 and 2.5 mH, 18000 min-1 electrically and 20000 min-1
-- mechanically, 12 ohm braking resistance), two controllers GVZ01 and KDV03 with the same 4 kHz
-- currents (60 A peak, 45 A short-time, 30 A continuous) and the foreign supply FVS540 with its
-- own braking resistor of 20 ohm and external resistors from 8 ohm. The two braking units and
-- four braking resistors carry the nominal resistances their codes name. HSM160B's own items
-- join the definitions of the servo motor SMP (the inertia and the braking resistance under
-- definitions of their own, shown as stored); the braking items join those of the supplies.
-- Motor and controller are ordinary products of their families HSM and GVZ, so the sizing
-- program finds them by short type.
INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (74, 'HSM', 'Motordaten', 'N/A'),
  (75, 'GVZ', 'Reglerdaten', 'N/A');
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (74, 1, 'AWL-Status', NULL, NULL, '-', NULL, 'AWL-Status', 'AWL-Status', 90, 1, '1', 'HSM___A', 'X', 'X'),
  (74, 2, 'AWL-Sonder', NULL, NULL, '-', NULL, 'Sonderprodukt', 'Special product', 90, 2, '1', 'HSM___B', 'X', NULL),
  (75, 1, 'AWL-Status', NULL, NULL, '-', NULL, 'AWL-Status', 'AWL-Status', 90, 1, '1', 'GVZ___A', 'X', 'X'),
  (75, 2, 'AWL-Sonder', NULL, NULL, '-', NULL, 'Sonderprodukt', 'Special product', 90, 2, '1', 'GVZ___B', 'X', NULL),
  (43, 160, 'M_nenn', 'MN', 'Nm', '1', NULL, 'M_nenn', 'M_nenn', 10, 1, '1', 'SMP___160', 'X', 'X'),
  (43, 161, 'fak_Iq_Id', 'f', NULL, '2', NULL, 'fak_Iq_Id', 'fak_Iq_Id', 10, 2, '1', 'SMP___161', 'X', 'X'),
  (43, 162, 'L_d', 'Ld', 'mH', '2', NULL, 'L_d', 'L_d', 10, 3, '1', 'SMP___162', 'X', 'X'),
  (43, 163, 'L_q', 'Lq', 'mH', '2', NULL, 'L_q', 'L_q', 10, 4, '1', 'SMP___163', 'X', 'X'),
  (43, 164, 'J_rot', 'Jrot', 'kgm²', NULL, NULL, 'J_rot', 'J_rot', 10, 5, '1', 'SMP___164', 'X', 'X'),
  (43, 165, 'Bremswiderstand', 'RB', 'Ohm', NULL, NULL, 'Bremswiderstand', 'Bremswiderstand', 10, 6, '1', 'SMP___165', 'X', 'X'),
  (41, 160, 'Bremswiderstand_nom', 'RB', 'Ohm', '1', NULL, 'Bremswiderstand_nom', 'Bremswiderstand_nom', 10, 1, '1', 'VSG___160', 'X', 'X'),
  (41, 161, 'min. ext. Bleeder', 'Rmin', 'Ohm', '1', NULL, 'min. ext. Bleeder', 'min. ext. Bleeder', 10, 2, '1', 'VSG___161', 'X', 'X');
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('HSM160B-____-_', 43, 160, 'N/A', '20', NULL, 'F'),
  ('HSM160B-____-_', 43, 14, 'N/A', '40', NULL, 'F'),
  ('HSM160B-____-_', 43, 161, 'N/A', '3', NULL, 'F'),
  ('HSM160B-____-_', 43, 70, 'N/A', '20', NULL, 'F'),
  ('HSM160B-____-_', 43, 71, 'N/A', '50', NULL, 'F'),
  ('HSM160B-____-_', 43, 2, 'N/A', '2', NULL, 'F'),
  ('HSM160B-____-_', 43, 162, 'N/A', '2.0', NULL, 'F'),
  ('HSM160B-____-_', 43, 163, 'N/A', '2.5', NULL, 'F'),
  ('HSM160B-____-_', 43, 72, 'N/A', '18000', NULL, 'F'),
  ('HSM160B-____-_', 43, 73, 'N/A', '20000', NULL, 'F'),
  ('HSM160B-____-_', 43, 23, 'N/A', '0.15', NULL, 'F'),
  ('HSM160B-____-_', 43, 164, 'N/A', '0.0045', NULL, 'F'),
  ('HSM160B-____-_', 43, 165, 'N/A', '12', NULL, 'F'),
  ('HSM160B-____-_', 43, 75, 'N/A', '50', NULL, 'F'),
  ('HSM160B-____-_', 43, 76, 'N/A', '1.1', NULL, 'F'),
  ('HSM160B-____-_', 43, 1, 'N/A', '5', NULL, 'F'),
  ('HSM160B-____-_', 74, 1, 'N/A', 'AKTIV', NULL, 'F'),
  ('HSM160B-____-_', 74, 2, 'N/A', '0', NULL, 'F'),
  -- the controllers: 60 A peak, 45 A short-time, 40 A and 30 A continuous at 4 kHz
  ('GVZ01-030-__', 44, 6, 'N/A', '60', NULL, 'F'),
  ('GVZ01-030-__', 44, 7, 'N/A', '30', NULL, 'F'),
  ('GVZ01-030-__', 44, 15, 'N/A', '45', NULL, 'F'),
  ('GVZ01-030-__', 44, 8, 'N/A', '40', NULL, 'F'),
  ('GVZ01-030-__', 44, 10, 'N/A', '25', NULL, 'F'),
  ('GVZ01-030-__', 44, 11, 'N/A', '2', NULL, 'F'),
  ('GVZ01-030-__', 44, 60, 'N/A', '30', NULL, 'F'),
  ('GVZ01-030-__', 44, 61, 'N/A', '90', NULL, 'F'),
  -- and the currents of its short-time classes 2.0 and 1.5 at 4 kHz
  ('GVZ01-030-__', 44, 17, 'N/A', '18', NULL, 'F'),
  ('GVZ01-030-__', 44, 18, 'N/A', '36', NULL, 'F'),
  ('GVZ01-030-__', 44, 19, 'N/A', '29', NULL, 'F'),
  ('GVZ01-030-__', 44, 20, 'N/A', '20', NULL, 'F'),
  ('GVZ01-030-__', 44, 21, 'N/A', '30', NULL, 'F'),
  ('GVZ01-030-__', 44, 22, 'N/A', '25', NULL, 'F'),
  ('GVZ01-030-__', 75, 1, 'N/A', 'AKTIV', NULL, 'F'),
  ('GVZ01-030-__', 75, 2, 'N/A', '0', NULL, 'F'),
  -- the supply's own braking resistor and the smallest external one it takes
  ('FVS540-1', 41, 160, 'N/A', '20', NULL, 'F'),
  ('FVS540-1', 41, 161, 'N/A', '8', NULL, 'F'),
  ('QRT01.1C-01K0-N06R0-A-007-NNNN', 41, 160, 'N/A', '6.0', NULL, 'F'),
  ('QRT01.1D-02K0-N03R4-A-007-NNNN', 41, 160, 'N/A', '3.4', NULL, 'F'),
  ('KSY01.1N-0300-N17R5-A-007-NNNN', 41, 160, 'N/A', '17.5', NULL, 'F'),
  ('KSY01.1N-0470-N11R7-A-007-NNNN', 41, 160, 'N/A', '11.7', NULL, 'F'),
  ('KSY01.1N-0780-N07R0-A-007-NNNN', 41, 160, 'N/A', '7.0', NULL, 'F'),
  ('KSY01.1N-1K08-N05R0-A-007-NNNN', 41, 160, 'N/A', '5.0', NULL, 'F');
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status)
  SELECT 'KDV03-030-__', TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status FROM TECHNISCHEDATEN
  WHERE TYPENSCHLUESSEL = 'GVZ01-030-__';
INSERT OR IGNORE INTO translation (SCHLUESSEL, GERMAN, ENGLISH) VALUES
  ('netzseitig', 'netzseitig', 'mains side'),
  ('dc-seitig', 'dc-seitig', 'DC side');

-- ==== the S1 and servo lists of the built-in torque motors ====
--
-- The worked torque-motor controller DQC020's currents of the two short-time classes at 4 kHz:
-- class 2.0 with 8 A continuous, 16 A for 10 s and 12.8 A for 60 s, class 1.5 with 9, 13.5 and
-- 10.8 A.
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('DQC020-_-__', 44, 17, 'N/A', '8', NULL, 'F'),
  ('DQC020-_-__', 44, 18, 'N/A', '16', NULL, 'F'),
  ('DQC020-_-__', 44, 19, 'N/A', '12.8', NULL, 'F'),
  ('DQC020-_-__', 44, 20, 'N/A', '9', NULL, 'F'),
  ('DQC020-_-__', 44, 21, 'N/A', '13.5', NULL, 'F'),
  ('DQC020-_-__', 44, 22, 'N/A', '10.8', NULL, 'F');

-- ==== the servo list of the linear motors ====
--
-- A linear motor LSQ200A (of no family the builder knows): 2000 N at 20 A at most, rated 1000 N
-- at 10 A (100 N/A), 2 ohm, 100 m/min at peak force and 200 m/min rated on a 540 V DC bus,
-- 32 mm per electrical period. ZVT200A, RVJ200A and YVN200A carry the same figures for the three
-- families the builder knows: ZVT200A a mounting factor 0.9 for mounting "A", RVJ200A 140 and
-- 280 m/min at 750 V. Three drive controllers at 4 kHz: DQC012 (20 A peak with 8 A, 12 A
-- continuous, 10 A at standstill), DQC010 of version 2 (15, 6, 10 and 8 A) and DQC030 of
-- version 2 (30, 12, 18 and 15 A), all with a standstill frequency of 2 Hz. The motors' items
-- have definitions of their own; the controllers' join those of DQS and DQC.
INSERT INTO TECHDATDEFINITIONMASTER (TDID, PRODUKTGRUPPE, DATENART, ZUSATZKOMPONENTE) VALUES
  (170, 'LSQ', 'Motordaten', 'N/A');
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (170, 1, 'f_max', 'Fmax', 'N', '0', NULL, 'Maximalkraft', 'Peak force', 10, 1, '1', 'LSQ___1', 'X', 'X'),
  (170, 2, 'F_Nenn', 'FN', 'N', '0', NULL, 'Nennkraft', 'Rated force', 10, 2, '1', 'LSQ___2', 'X', 'X'),
  (170, 3, 'I_max', 'Imax', 'A', '1', NULL, 'Maximalstrom', 'Peak current', 10, 3, '1', 'LSQ___3', 'X', 'X'),
  (170, 4, 'Iq_nenn', 'IN', 'A', '1', NULL, 'Nennstrom', 'Rated current', 10, 4, '1', 'LSQ___4', 'X', 'X'),
  (170, 5, 'R_12', 'R12', 'Ohm', '2', NULL, 'Wicklungswiderstand', 'Winding resistance', 10, 5, '1', 'LSQ___5', 'X', 'X'),
  (170, 6, 'UDC_Bezug', 'UDC', 'V', '0', NULL, 'Bezugsspannung', 'Reference DC-bus voltage', 10, 6, '1', 'LSQ___6', 'X', 'X'),
  (170, 7, 'v_max_Fmax', 'vFmax', 'm/min', '2', NULL, 'v_max_Fmax', 'v_max_Fmax', 10, 7, '1', 'LSQ___7', 'X', 'X'),
  (170, 8, 'v_nenn', 'vN', 'm/min', '2', NULL, 'Nenngeschwindigkeit', 'Rated velocity', 10, 8, '1', 'LSQ___8', 'X', 'X'),
  (170, 9, 'tp_360', 'tp', 'mm', '0', NULL, 'Polteilung', 'Pole pitch', 10, 9, '1', 'LSQ___9', 'X', 'X'),
  (170, 10, 'Masse_Prim', 'mP', 'kg', '1', NULL, 'Masse Primärteil', 'Primary mass', 20, 1, '1', 'LSQ___10', 'X', 'X'),
  (170, 11, 'ms', 'mS', 'kg', '1', NULL, 'Masse Sekundärteil', 'Secondary mass', 20, 2, '1', 'LSQ___11', 'X', 'X'),
  (170, 12, 'L', 'L', 'mm', '0', NULL, 'Länge', 'Length', 20, 3, '1', 'LSQ___12', 'X', 'X'),
  (170, 13, 'P_V_H2O', 'PV', 'kW', '1', NULL, 'P_V_H2O', 'P_V_H2O', 20, 4, '1', 'LSQ___13', 'X', 'X'),
  (170, 14, 'F_Anz', 'FA', 'N', '0', NULL, 'Anziehungskraft', 'Attraction force', 20, 5, '1', 'LSQ___14', 'X', 'X'),
  (170, 15, 'FAK_Anbauart_A', 'fA', NULL, '2', NULL, 'FAK_Anbauart_A', 'FAK_Anbauart_A', 20, 6, '1', 'LSQ___15', 'X', 'X'),
  (170, 16, 'v1_750', 'v1', 'm/min', '0', NULL, 'v1_750', 'v1_750', 20, 7, '1', 'LSQ___16', 'X', 'X'),
  (170, 17, 'v2_750', 'v2', 'm/min', '0', NULL, 'v2_750', 'v2_750', 20, 8, '1', 'LSQ___17', 'X', 'X'),
  (170, 18, 'AWL-Status', NULL, NULL, '-', NULL, 'AWL-Status', 'AWL-Status', 90, 1, '1', 'LSQ___18', 'X', 'X'),
  (170, 19, 'AWL-Sonder', NULL, NULL, '-', NULL, 'Sonderprodukt', 'Special product', 90, 2, '1', 'LSQ___19', 'X', NULL);
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('LSQ200A-____', 170, 1, 'N/A', '2000', NULL, 'F'),
  ('LSQ200A-____', 170, 2, 'N/A', '1000', NULL, 'F'),
  ('LSQ200A-____', 170, 3, 'N/A', '20', NULL, 'F'),
  ('LSQ200A-____', 170, 4, 'N/A', '10', NULL, 'F'),
  ('LSQ200A-____', 170, 5, 'N/A', '2', NULL, 'F'),
  ('LSQ200A-____', 170, 6, 'N/A', '540', NULL, 'F'),
  ('LSQ200A-____', 170, 7, 'N/A', '100', NULL, 'F'),
  ('LSQ200A-____', 170, 8, 'N/A', '200', NULL, 'F'),
  ('LSQ200A-____', 170, 9, 'N/A', '32', NULL, 'F'),
  ('LSQ200A-____', 170, 10, 'N/A', '4.2', NULL, 'F'),
  ('LSQ200A-____', 170, 11, 'N/A', '2.6', NULL, 'F'),
  ('LSQ200A-____', 170, 12, 'N/A', '200', NULL, 'F'),
  ('LSQ200A-____', 170, 13, 'N/A', '0.5', NULL, 'F'),
  ('LSQ200A-____', 170, 14, 'N/A', '1800', NULL, 'F'),
  ('LSQ200A-____', 170, 18, 'N/A', 'AKTIV', NULL, 'F'),
  ('LSQ200A-____', 170, 19, 'N/A', '0', NULL, 'F'),
  -- the controllers: peak, continuous with the peak, continuous, standstill current, f_still
  ('DQC012-1-__', 44, 6, 'N/A', '20', NULL, 'F'),
  ('DQC012-1-__', 44, 8, 'N/A', '8', NULL, 'F'),
  ('DQC012-1-__', 44, 7, 'N/A', '12', NULL, 'F'),
  ('DQC012-1-__', 44, 10, 'N/A', '10', NULL, 'F'),
  ('DQC012-1-__', 44, 11, 'N/A', '2', NULL, 'F'),
  ('DQC012-1-__', 48, 1, 'N/A', 'AKTIV', NULL, 'F'),
  ('DQC010-2-__', 44, 6, 'N/A', '15', NULL, 'F'),
  ('DQC010-2-__', 44, 8, 'N/A', '6', NULL, 'F'),
  ('DQC010-2-__', 44, 7, 'N/A', '10', NULL, 'F'),
  ('DQC010-2-__', 44, 10, 'N/A', '8', NULL, 'F'),
  ('DQC010-2-__', 44, 11, 'N/A', '2', NULL, 'F'),
  ('DQC010-2-__', 48, 1, 'N/A', 'AKTIV', NULL, 'F'),
  ('DQC030-2-__', 44, 6, 'N/A', '30', NULL, 'F'),
  ('DQC030-2-__', 44, 8, 'N/A', '12', NULL, 'F'),
  ('DQC030-2-__', 44, 7, 'N/A', '18', NULL, 'F'),
  ('DQC030-2-__', 44, 10, 'N/A', '15', NULL, 'F'),
  ('DQC030-2-__', 44, 11, 'N/A', '2', NULL, 'F'),
  ('DQC030-2-__', 48, 1, 'N/A', 'AKTIV', NULL, 'F');
-- The three families' motors with LSQ200A's figures and their own items.
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status)
  SELECT family.code, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status FROM TECHNISCHEDATEN,
    (SELECT 'ZVT200A-____' AS code UNION ALL SELECT 'RVJ200A-____' UNION ALL SELECT 'YVN200A-____') AS family
  WHERE TYPENSCHLUESSEL = 'LSQ200A-____' AND TDID = 170 AND LFDNR <> 19;
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('ZVT200A-____', 170, 15, 'N/A', '0.9', NULL, 'F'),
  ('RVJ200A-____', 170, 16, 'N/A', '140', NULL, 'F'),
  ('RVJ200A-____', 170, 17, 'N/A', '280', NULL, 'F');
-- ==== the main, S1 and servo rows of the further synchronous family ZRK ====
--
-- A motor ZRK080B: rated 20 Nm at 10 A and 3000 min-1, 50 Nm at 30 A at most (the torque grows
-- in proportion to the current up to the rated point, then straight to the maximum), short-time
-- current 2 x 10 A, 120 V per 1000 min-1, four pole pairs, 2.5 + 0.5 mH, 6000 min-1 (7000 min-1
-- mechanically), efficiency 0.92, 0.8 ohm. With the worked torque-motor controller DQC020 (here
-- also 40 A short-time at 4 kHz) on the supply FVS540 (540 V, so the rated speed holds) every
-- row was worked out by hand. The family's items join the definitions of the servo motor SMP
-- under numbers of their own, their texts shown as stored.
INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, SYMBOL, EINHEIT, NKS, SERCOSID, DEFINITION, DEFINITION_E,
    HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES
  (43, 830, 'M_nenn', 'MN', 'Nm', NULL, NULL, 'Nennmoment', 'Rated torque', 10, 830, '1', 'SMP___830', 'X', 'X'),
  (43, 831, 'M_max', 'Mmax', 'Nm', NULL, NULL, 'Maximalmoment', 'Maximum torque', 10, 831, '1', 'SMP___831', 'X', 'X'),
  (43, 832, 'I_nenn', 'IN', 'A', NULL, NULL, 'Nennstrom', 'Rated current', 10, 832, '1', 'SMP___832', 'X', 'X'),
  (43, 833, 'I_max', 'Imax', 'A', NULL, NULL, 'Maximalstrom', 'Maximum current', 10, 833, '1', 'SMP___833', 'X', 'X'),
  (43, 834, 'Fak_KB', 'fKB', NULL, NULL, NULL, 'Kurzzeitstromfaktor', 'Short-time current factor', 10, 834, '1', 'SMP___834', 'X', 'X'),
  (43, 835, 'n_nenn', 'nN', '1/min', NULL, NULL, 'Nenndrehzahl', 'Rated speed', 10, 835, '1', 'SMP___835', 'X', 'X'),
  (43, 836, 'K_EMK_1000', 'kE', 'V', NULL, NULL, 'Spannungskonstante', 'Back-EMF constant', 10, 836, '1', 'SMP___836', 'X', 'X'),
  (43, 837, 'Polpaarzahl', 'p', NULL, NULL, NULL, 'Polpaarzahl', 'Pole pairs', 10, 837, '1', 'SMP___837', 'X', 'X'),
  (43, 838, 'L_12', 'L12', 'mH', NULL, NULL, 'Induktivität', 'Inductance', 10, 838, '1', 'SMP___838', 'X', 'X'),
  (43, 839, 'Fak_add_L', 'Ladd', 'mH', NULL, NULL, 'Zusatzinduktivität', 'Added inductance', 10, 839, '1', 'SMP___839', 'X', 'X'),
  (43, 840, 'n_max', 'nmax', '1/min', NULL, NULL, 'Maximaldrehzahl', 'Maximum speed', 10, 840, '1', 'SMP___840', 'X', 'X'),
  (43, 841, 'n_max_mech', 'nmech', '1/min', NULL, NULL, 'Mechanische Grenzdrehzahl', 'Mechanical speed limit', 10, 841, '1', 'SMP___841', 'X', 'X'),
  (43, 842, 'eta', 'eta', NULL, NULL, NULL, 'Wirkungsgrad', 'Efficiency', 10, 842, '1', 'SMP___842', 'X', 'X'),
  (43, 843, 'R_12', 'R12', 'Ohm', NULL, NULL, 'Wicklungswiderstand', 'Winding resistance', 10, 843, '1', 'SMP___843', 'X', 'X'),
  (43, 844, 'J_rot', 'Jrot', 'kgm²', NULL, NULL, 'Rotorträgheitsmoment', 'Rotor moment of inertia', 10, 844, '1', 'SMP___844', 'X', 'X'),
  (43, 845, 'AWL-Status', NULL, NULL, '-', NULL, 'AWL-Status', 'AWL-Status', 90, 845, '1', 'SMP___845', 'X', 'X');
INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) VALUES
  ('ZRK080B-____-_', 43, 830, 'N/A', '20', NULL, 'F'),
  ('ZRK080B-____-_', 43, 831, 'N/A', '50', NULL, 'F'),
  ('ZRK080B-____-_', 43, 832, 'N/A', '10', NULL, 'F'),
  ('ZRK080B-____-_', 43, 833, 'N/A', '30', NULL, 'F'),
  ('ZRK080B-____-_', 43, 834, 'N/A', '2', NULL, 'F'),
  ('ZRK080B-____-_', 43, 835, 'N/A', '3000', NULL, 'F'),
  ('ZRK080B-____-_', 43, 836, 'N/A', '120', NULL, 'F'),
  ('ZRK080B-____-_', 43, 837, 'N/A', '4', NULL, 'F'),
  ('ZRK080B-____-_', 43, 838, 'N/A', '2.5', NULL, 'F'),
  ('ZRK080B-____-_', 43, 839, 'N/A', '0.5', NULL, 'F'),
  ('ZRK080B-____-_', 43, 840, 'N/A', '6000', NULL, 'F'),
  ('ZRK080B-____-_', 43, 841, 'N/A', '7000', NULL, 'F'),
  ('ZRK080B-____-_', 43, 842, 'N/A', '0.92', NULL, 'F'),
  ('ZRK080B-____-_', 43, 843, 'N/A', '0.8', NULL, 'F'),
  ('ZRK080B-____-_', 43, 844, 'N/A', '0.003', NULL, 'F'),
  ('ZRK080B-____-_', 43, 845, 'N/A', 'AKTIV', NULL, 'F'),
  ('DQC020-_-__', 44, 15, 'N/A', '40', NULL, 'F');
