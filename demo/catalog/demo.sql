-- demo.sql - the demo catalogue's database; the build turns it into catalog/demo.db.
--
-- It is read after the runtime's tables (catalogue-tables.sql of the runtime's catalogue
-- system): the demo adds only the texts of its page. Its scripts are all files, its page has no
-- control filled from the database and no event of its own, and it sells nothing, so every other
-- table stays empty.

INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_TITLE', 'Demo', 'Demo');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_WELCOME', 'Willkommen', 'Welcome');
