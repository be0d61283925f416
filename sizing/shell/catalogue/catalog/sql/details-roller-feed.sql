-- details-roller-feed.sql - a roll feed's drive details: the feed-table block of the details page and
-- the titles of the workbook's blocks, one per load case with the case's number from 1 (patterns of
-- exactly one integer).
INSERT INTO QNTR_DICTIONARY VALUES ('Details für Profil %d: ', 'Details für Profil %d: ', 'Details for profile %d: ');
INSERT INTO QNTR_DICTIONARY VALUES ('Zusammenfassung für Profil %d: ', 'Zusammenfassung für Profil %d: ', 'Summary for profile %d: ');
-- The details page shows the roll-feed page's feed table in its feed-table block.
INSERT INTO DLG_IN_VARS VALUES ('IDD_DETAILS_ROTATIVE', 'FEED_TABLE_CONTENT', '', 'table', 'FEED_TABLE',
  'DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROLL_FEED.VORSCHUBTABELLE', '', '', 'FEED_TABLE');
