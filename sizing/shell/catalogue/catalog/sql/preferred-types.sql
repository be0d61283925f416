-- preferred-types.sql - the texts of the preferred-types page "IDD_VORZUGSTYPEN", its file
-- dialogs and its messages (German, English).
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PREFERRED_TYPES', 'Vorzugstypen', 'Preferred types');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PT_HINT',
  'Wählen Sie Motoren und Regelgeräte des Katalogs als Ihre Vorzugstypen. Mit Strg und Klick wählen Sie mehrere Typen einer Liste. Solange „Vorzugstypen verwenden“ angekreuzt ist, bietet und sucht jede Motorsuche nur diese Typen. „Übernehmen“ speichert sie für den nächsten Start.',
  'Choose motors and drive controllers of the catalogue as your preferred types; Ctrl and a click choose several types of a list. While "Use preferred types" is ticked, every motor search offers and searches these types only. "Apply" keeps them for the next start.');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_PT_CONDITIONS', 'Katalog eingrenzen', 'Narrow the catalogue');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_PT_LISTEN', 'Motorart', 'Kind of motor');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PT_ROTATIVE', 'Rotatorische Motoren', 'Rotary motors');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PT_LINEAR', 'Linearmotoren', 'Linear motors');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_PT_ACTUAL', 'Typen des Katalogs', 'Types of the catalogue');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_PT_ACTUAL', 'Passende Motoren und Regelgeräte', 'Matching motors and drive controllers');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PT_ACTUAL_MOTORS_EMPTY', 'Der Katalog hat für diese Auswahl keine Typen.', 'The catalogue has no types for this choice.');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PT_ADD', 'Zu den Vorzugstypen', 'Add to the preferred types');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_PT_PREFERRED', 'Ihre Vorzugstypen', 'Your preferred types');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_PT_PREFERRED', 'Motoren, dann Regelgeräte', 'Motors, then drive controllers');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PT_PREFERRED_MOTORS_EMPTY', 'Noch keine Vorzugstypen.', 'No preferred types yet.');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PT_REMOVE', 'Aus den Vorzugstypen entfernen', 'Remove from the preferred types');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_PT_USE', 'Vorzugstypen verwenden', 'Use preferred types');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PT_IMPORT', 'Vorzugstypen laden …', 'Load preferred types …');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PT_EXPORT', 'Vorzugstypen speichern …', 'Save preferred types …');
-- The file dialogs: the kind of file, and their titles (the project list's load and save).
INSERT INTO QNTR_DICTIONARY VALUES ('PreferredTypesFilterString', 'Vorzugstypen (*.ipt)|*.ipt||', 'Preferred types (*.ipt)|*.ipt||');
-- The messages of the files and of a program without the desktop's file dialogs.
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PREFERRED_TYPES_FILE_NOT_EXISTS', 'Die Datei der Vorzugstypen gibt es nicht, oder sie ist nicht lesbar.', 'The file of preferred types does not exist or cannot be read.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PREFERRED_TYPES_BAD_FORMAT', 'Die Datei ist keine Datei von Vorzugstypen.', 'The file is no file of preferred types.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PREFERRED_TYPES_READ', 'Die Datei der Vorzugstypen konnte nicht gelesen werden.', 'The file of preferred types could not be read.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PREFERRED_TYPES_SAVE', 'Die Vorzugstypen konnten nicht gespeichert werden.', 'The preferred types could not be saved.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PREFERRED_TYPES_IMPORT_INTERNETVERSION', 'In der Serverversion können keine Vorzugstypen geladen werden.', 'The server version cannot load preferred types.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PREFERRED_TYPES_EXPORT_INTERNETVERSION', 'In der Serverversion können keine Vorzugstypen gespeichert werden.', 'The server version cannot save preferred types.');
