-- 50-search.sql - the keyword index of the demo catalogue's documents and its stored searches.
--
-- SUCHINDEX holds one row per word, indexed item, language and document class; ANZAHL counts the
-- occurrences. SUCHINDEX_Z is an external index table for words starting with "z" (the
-- application maps the character to it). The two stored searches receive their keyword joins,
-- table list, count sum and restriction lists as program-built SQL (format "sql"); an empty list
-- gives "IN ()", which matches nothing and is switched off by its dependency flag.

CREATE TABLE SUCHINDEX (WORT TEXT, ID TEXT, ANZAHL INTEGER, SPRACHE TEXT, DOKKLASSE TEXT);
INSERT INTO SUCHINDEX VALUES ('Motor', 'M-AC-071', 2, 'EN', 'DATASHEET');
INSERT INTO SUCHINDEX VALUES ('motor', 'M-AC-080', 1, 'EN', 'DATASHEET');
INSERT INTO SUCHINDEX VALUES ('motor', 'M-DC-050', 4, 'DE', 'MANUAL');
INSERT INTO SUCHINDEX VALUES ('ac', 'M-AC-071', 1, 'EN', 'DATASHEET');
INSERT INTO SUCHINDEX VALUES ('ac', 'M-AC-080', 5, 'EN', 'DATASHEET');
INSERT INTO SUCHINDEX VALUES ('flange', 'M-AC-080', 3, 'EN', 'DRAWING');
INSERT INTO SUCHINDEX VALUES ('o''neil', 'G-PL-05', 1, 'EN', 'MANUAL');
INSERT INTO SUCHINDEX VALUES ('high, torque', 'G-HE-12', 2, 'EN', 'DATASHEET');
INSERT INTO SUCHINDEX VALUES ('brake', 'BR-D''ARC-1', 3, 'EN', 'DATASHEET');
CREATE TABLE SUCHINDEX_Z (WORT TEXT, ID TEXT, ANZAHL INTEGER, SPRACHE TEXT, DOKKLASSE TEXT);
INSERT INTO SUCHINDEX_Z VALUES ('zahnrad', 'G-PL-05', 2, 'DE', 'MANUAL');
INSERT INTO SUCHINDEX_Z VALUES ('zahnrad', 'G-HE-12', 1, 'DE', 'MANUAL');

INSERT INTO SQL_STATEMENTS VALUES ('SEARCH_KEYWORDS_AND',
  'SELECT SUCHINDEX0.ID AS PRODUCTID, SUM(SUCHINDEX0.ANZAHL@SumAnzahl) AS TREFFER FROM @SuchindexExtTabSrc
 WHERE @Suchliste
 AND (@bLanguageDependant = 0 OR SUCHINDEX0.SPRACHE IN (@LanguageList))
 AND (@bDocClassDependant = 0 OR SUCHINDEX0.DOKKLASSE IN (@DocClassList))
 AND (@bNodeDependant = 0 OR SUCHINDEX0.ID IN (@NodeList))
 GROUP BY SUCHINDEX0.ID ORDER BY TREFFER DESC, PRODUCTID', '');
INSERT INTO SQL_STATEMENTS VALUES ('SEARCH_KEYWORDS_OR',
  'SELECT ID AS PRODUCTID, SUM(ANZAHL) AS TREFFER FROM SUCHINDEX WHERE lower(WORT) IN (@Suchliste)
 AND (@bLanguageDependant = 0 OR SPRACHE IN (@LanguageList))
 AND (@bDocClassDependant = 0 OR DOKKLASSE IN (@DocClassList))
 AND (@bNodeDependant = 0 OR ID IN (@NodeList))
 GROUP BY ID ORDER BY TREFFER DESC, PRODUCTID', '');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_AND', '@SumAnzahl', 'SumAnzahl', 'sql', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_AND', '@SuchindexExtTabSrc', 'SuchindexExtTabSrc', 'sql', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_AND', '@Suchliste', 'Suchliste', 'sql', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_AND', '@bLanguageDependant', 'bLanguageDependant', 'int', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_AND', '@LanguageList', 'LanguageList', 'sql', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_AND', '@bDocClassDependant', 'bDocClassDependant', 'int', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_AND', '@DocClassList', 'DocClassList', 'sql', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_AND', '@bNodeDependant', 'bNodeDependant', 'int', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_AND', '@NodeList', 'NodeList', 'sql', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_OR', '@Suchliste', 'Suchliste', 'sql', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_OR', '@bLanguageDependant', 'bLanguageDependant', 'int', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_OR', '@LanguageList', 'LanguageList', 'sql', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_OR', '@bDocClassDependant', 'bDocClassDependant', 'int', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_OR', '@DocClassList', 'DocClassList', 'sql', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_OR', '@bNodeDependant', 'bNodeDependant', 'int', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('SEARCH_KEYWORDS_OR', '@NodeList', 'NodeList', 'sql', 'MASKE');
