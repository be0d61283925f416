-- calculators.sql - the calculator pages of the mechanics page and its typical-value lists: the
-- calculation list's table, the typical values of the application database and the texts.
--
-- A calculator page is opened from the picture button of a mechanics line (or of a connection
-- element's line); its title is the text of the calculator's kind ("CALCULATION_MASS", ...), a
-- typical-value list's the text of its list name ("TYPISCHE_DICHTEN", "TYPISCHE_REIBWERTE").

-- The calculation list of the body calculators: one row per body added (+) or taken away (-),
-- the total (=) last, each in the fixed units the list keeps (kg, m³, kg·m²).
INSERT INTO TABLE_COLUMNS VALUES ('CALCULATION', 0, 0, 'OPERATION', '', 'cell', '', '', '', 2, '$TEXT.COL_CALC_OPERATION$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('CALCULATION', 1, 0, 'MASS', '', 'cell number', '', '', '', 2, '$TEXT.COL_CALC_MASS$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('CALCULATION', 2, 0, 'VOLUME', '', 'cell number', '', '', '', 2, '$TEXT.COL_CALC_VOLUME$', '', '', '', 'head');
INSERT INTO TABLE_COLUMNS VALUES ('CALCULATION', 3, 0, 'INERTIA', '', 'cell number', '', '', '', 2, '$TEXT.COL_CALC_INERTIA$', '', '', '', 'head');
INSERT INTO DLG_IN_VARS VALUES ('IDD_CALCULATION_MASS', 'CALCULATION_CONTENT', '', 'table', 'CALCULATION',
  'DLGDATA.DLGVARS.IDD_CALCULATORS', '', '', 'CALCULATION');
INSERT INTO DLG_IN_VARS VALUES ('IDD_CALCULATION_INERTIA_COUPLING', 'CALCULATION_CONTENT', '', 'table', 'CALCULATION',
  'DLGDATA.DLGVARS.IDD_CALCULATORS', '', '', 'CALCULATION');
INSERT INTO DLG_IN_VARS VALUES ('IDD_CALCULATION_INERTIA_TABLE', 'CALCULATION_CONTENT', '', 'table', 'CALCULATION',
  'DLGDATA.DLGVARS.IDD_CALCULATORS', '', '', 'CALCULATION');
INSERT INTO DLG_IN_VARS VALUES ('IDD_CALCULATION_INERTIA_WORKPIECE', 'CALCULATION_CONTENT', '', 'table', 'CALCULATION',
  'DLGDATA.DLGVARS.IDD_CALCULATORS', '', '', 'CALCULATION');

-- ---- Typical values: densities (dimension "DICHTE") and friction factors ("DIMENSIONSLOS") ----
-- ID is the text key of the material or pairing, WERT the value in the unit UNIT.
CREATE TABLE TYPICAL_VALUES (DIMENSION TEXT, ID TEXT, WERT TEXT, UNIT TEXT);
INSERT INTO TYPICAL_VALUES VALUES ('DICHTE', 'DENSITY_STEEL', '7.85', '77');
INSERT INTO TYPICAL_VALUES VALUES ('DICHTE', 'DENSITY_STAINLESS_STEEL', '7.9', '77');
INSERT INTO TYPICAL_VALUES VALUES ('DICHTE', 'DENSITY_CAST_IRON', '7.2', '77');
INSERT INTO TYPICAL_VALUES VALUES ('DICHTE', 'DENSITY_ALUMINIUM', '2.7', '77');
INSERT INTO TYPICAL_VALUES VALUES ('DICHTE', 'DENSITY_BRASS', '8.5', '77');
INSERT INTO TYPICAL_VALUES VALUES ('DICHTE', 'DENSITY_COPPER', '8.96', '77');
INSERT INTO TYPICAL_VALUES VALUES ('DICHTE', 'DENSITY_TITANIUM', '4.5', '77');
INSERT INTO TYPICAL_VALUES VALUES ('DICHTE', 'DENSITY_POLYAMIDE', '1.14', '77');
INSERT INTO TYPICAL_VALUES VALUES ('DICHTE', 'DENSITY_POM', '1.41', '77');
INSERT INTO TYPICAL_VALUES VALUES ('DICHTE', 'DENSITY_BEECH', '720', '74');
INSERT INTO TYPICAL_VALUES VALUES ('DIMENSIONSLOS', 'FRICTION_PROFILE_RAIL', '0.005', '1');
INSERT INTO TYPICAL_VALUES VALUES ('DIMENSIONSLOS', 'FRICTION_BALL_BUSHING', '0.003', '1');
INSERT INTO TYPICAL_VALUES VALUES ('DIMENSIONSLOS', 'FRICTION_CAM_ROLLERS', '0.01', '1');
INSERT INTO TYPICAL_VALUES VALUES ('DIMENSIONSLOS', 'FRICTION_STEEL_STEEL_LUBRICATED', '0.1', '1');
INSERT INTO TYPICAL_VALUES VALUES ('DIMENSIONSLOS', 'FRICTION_STEEL_STEEL_DRY', '0.5', '1');
INSERT INTO TYPICAL_VALUES VALUES ('DIMENSIONSLOS', 'FRICTION_BRONZE_STEEL', '0.16', '1');
INSERT INTO TYPICAL_VALUES VALUES ('DIMENSIONSLOS', 'FRICTION_PTFE_STEEL', '0.04', '1');
INSERT INTO TYPICAL_VALUES VALUES ('DIMENSIONSLOS', 'FRICTION_POLYAMIDE_STEEL', '0.3', '1');

-- ---- Texts ----
-- Titles: the calculators' kinds and the lists' names.
INSERT INTO QNTR_DICTIONARY VALUES ('CALCULATION_MASS', 'Masse der bewegten Teile', 'Mass of the moved parts');
INSERT INTO QNTR_DICTIONARY VALUES ('CALCULATION_INERTIA_SPINDLE', 'Trägheitsmoment der Spindel', 'Moment of inertia of the spindle');
INSERT INTO QNTR_DICTIONARY VALUES ('CALCULATION_INERTIA_NUT', 'Trägheitsmoment der Mutter', 'Moment of inertia of the nut');
INSERT INTO QNTR_DICTIONARY VALUES ('CALCULATION_INERTIA_RACK_AND_PINION', 'Trägheitsmoment des Ritzels', 'Moment of inertia of the pinion');
INSERT INTO QNTR_DICTIONARY VALUES ('CALCULATION_INERTIA_BELT_AND_PULLEY', 'Trägheitsmoment der Riemenscheiben', 'Moment of inertia of the pulleys');
INSERT INTO QNTR_DICTIONARY VALUES ('CALCULATION_INERTIA_ROLL_FEED', 'Trägheitsmoment der Vorschubwalzen', 'Moment of inertia of the feed rolls');
INSERT INTO QNTR_DICTIONARY VALUES ('CALCULATION_INERTIA_COUPLING', 'Trägheitsmoment der Kupplung', 'Moment of inertia of the coupling');
INSERT INTO QNTR_DICTIONARY VALUES ('CALCULATION_GEAR_RATIO', 'Übersetzung des Getriebes', 'Ratio of the gear');
INSERT INTO QNTR_DICTIONARY VALUES ('CALCULATION_BELT_DRIVE', 'Übersetzung des Riementriebs', 'Ratio of the belt drive');
INSERT INTO QNTR_DICTIONARY VALUES ('CALCULATION_INERTIA_WORKPIECE', 'Trägheitsmoment des Werkstücks', 'Moment of inertia of the workpiece');
INSERT INTO QNTR_DICTIONARY VALUES ('CALCULATION_INERTIA_TABLE', 'Trägheitsmoment des Drehtischs', 'Moment of inertia of the rotary table');
INSERT INTO QNTR_DICTIONARY VALUES ('CALCULATION_INERTIA_ROTARY_KNIFE', 'Trägheitsmoment der Messertrommeln', 'Moment of inertia of the knife drums');
INSERT INTO QNTR_DICTIONARY VALUES ('CALCULATION_INERTIA_ROLLER_COUPLING', 'Trägheitsmoment der Walzenkupplung', 'Moment of inertia of the roller coupling');
INSERT INTO QNTR_DICTIONARY VALUES ('CALCULATION_INERTIA_FEED_ROLLERS', 'Trägheitsmoment der Einzugswalzen', 'Moment of inertia of the feed rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('CALCULATION_INERTIA_STRAIGHTENING_ROLLERS', 'Trägheitsmoment der Richtwalzen', 'Moment of inertia of the straightening rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TYPISCHE_DICHTEN', 'Typische Dichten', 'Typical densities');
INSERT INTO QNTR_DICTIONARY VALUES ('TYPISCHE_REIBWERTE', 'Typische Reibwerte', 'Typical friction factors');

-- What each page is for.
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_CALCULATION_MASS',
  'Beschreiben Sie die bewegten Teile als Körper: Körper wählen, seine Maße und Dichte eingeben und „Berechnen“ drücken. „Masse des Körpers übernehmen“ trägt die Masse des gezeigten Körpers als bewegte Masse ein. Mehrere Körper addieren Sie in der Berechnungsliste und übernehmen deren Summe.',
  'Describe the moved parts as bodies: choose a body, enter its dimensions and its density, and press “Calculate”. “Apply the body’s mass” takes the mass of the body shown into the moved mass. To sum several bodies, add each to the calculation list and apply its total.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_CALCULATION_INERTIA_COUPLING',
  'Beschreiben Sie die Kupplung als Körper, die sich um die Drehachse drehen: Körper wählen, Maße, Dichte und Abstand zur Drehachse eingeben und „Berechnen“ drücken. Mehrere Körper addieren Sie in der Berechnungsliste und übernehmen deren Summe.',
  'Describe the coupling as bodies turning about the axis of rotation: choose a body, enter its dimensions, its density and its distance from the axis, and press “Calculate”. To sum several bodies, add each to the calculation list and apply its total.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_CALCULATION_INERTIA_TABLE',
  'Beschreiben Sie den Drehtisch als Körper, die sich um die Drehachse drehen: Körper wählen, Maße, Dichte und Abstand zur Drehachse eingeben und „Berechnen“ drücken. Mehrere Körper addieren Sie in der Berechnungsliste und übernehmen deren Summe.',
  'Describe the rotary table as bodies turning about the axis of rotation: choose a body, enter its dimensions, its density and its distance from the axis, and press “Calculate”. To sum several bodies, add each to the calculation list and apply its total.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_CALCULATION_INERTIA_WORKPIECE',
  'Beschreiben Sie das Werkstück als Körper, die sich um die Drehachse des Tischs drehen: Körper wählen, Maße, Dichte und Abstand zur Drehachse eingeben und „Berechnen“ drücken. Mehrere Körper addieren Sie in der Berechnungsliste und übernehmen deren Summe.',
  'Describe the workpiece as bodies turning about the axis of the table: choose a body, enter its dimensions, its density and its distance from the axis, and press “Calculate”. To sum several bodies, add each to the calculation list and apply its total.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_CALCULATION_INERTIA_SPINDLE',
  'Die Spindel wird als n gleiche Hohlzylinder gerechnet (Innendurchmesser 0: Vollzylinder): J = n · π/32 · ρ · l · (D⁴ − d⁴). „Übernehmen“ trägt J auf der Mechanikseite ein.',
  'The spindle is taken as n equal hollow cylinders (inner diameter 0: a solid one): J = n · π/32 · ρ · l · (D⁴ − d⁴). “Apply” takes J into the mechanics page.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_CALCULATION_INERTIA_NUT',
  'Die Mutter wird als n gleiche Hohlzylinder gerechnet: J = n · π/32 · ρ · l · (D⁴ − d⁴). „Übernehmen“ trägt J auf der Mechanikseite ein.',
  'The nut is taken as n equal hollow cylinders: J = n · π/32 · ρ · l · (D⁴ − d⁴). “Apply” takes J into the mechanics page.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_CALCULATION_INERTIA_RACK_AND_PINION',
  'Das Ritzel wird als n gleiche Hohlzylinder der Breite b gerechnet (Innendurchmesser 0: Vollzylinder): J = n · π/32 · ρ · b · (D⁴ − d⁴). „Übernehmen“ trägt J auf der Mechanikseite ein.',
  'The pinion is taken as n equal hollow cylinders of width b (inner diameter 0: a solid one): J = n · π/32 · ρ · b · (D⁴ − d⁴). “Apply” takes J into the mechanics page.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_CALCULATION_INERTIA_BELT_AND_PULLEY',
  'Die Riemenscheiben werden als n gleiche Hohlzylinder der Breite b gerechnet: J = n · π/32 · ρ · b · (D⁴ − d⁴). „Übernehmen“ trägt J auf der Mechanikseite ein.',
  'The pulleys are taken as n equal hollow cylinders of width b: J = n · π/32 · ρ · b · (D⁴ − d⁴). “Apply” takes J into the mechanics page.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_CALCULATION_INERTIA_ROLL_FEED',
  'Die Vorschubwalzen werden als n gleiche Hohlzylinder der Breite b gerechnet: J = n · π/32 · ρ · b · (D⁴ − d⁴). „Übernehmen“ trägt J auf der Mechanikseite ein.',
  'The feed rolls are taken as n equal hollow cylinders of width b: J = n · π/32 · ρ · b · (D⁴ − d⁴). “Apply” takes J into the mechanics page.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_CALCULATION_INERTIA_FEED_ROLLERS',
  'Die Einzugswalzen werden als n gleiche Hohlzylinder der Breite b gerechnet: J = n · π/32 · ρ · b · (D⁴ − d⁴). „Übernehmen“ trägt J auf der Mechanikseite ein.',
  'The feed rollers are taken as n equal hollow cylinders of width b: J = n · π/32 · ρ · b · (D⁴ − d⁴). “Apply” takes J into the mechanics page.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_CALCULATION_INERTIA_STRAIGHTENING_ROLLERS',
  'Die Richtwalzen werden als n gleiche Hohlzylinder der Breite b gerechnet: J = n · π/32 · ρ · b · (D⁴ − d⁴). „Übernehmen“ trägt J auf der Mechanikseite ein.',
  'The straightening rollers are taken as n equal hollow cylinders of width b: J = n · π/32 · ρ · b · (D⁴ − d⁴). “Apply” takes J into the mechanics page.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_CALCULATION_INERTIA_ROTARY_KNIFE',
  'Die Messertrommeln werden als n gleiche Hohlzylinder der Breite b gerechnet: J = n · π/32 · ρ · b · (D⁴ − d⁴). „Übernehmen“ trägt J auf der Mechanikseite ein.',
  'The knife drums are taken as n equal hollow cylinders of width b: J = n · π/32 · ρ · b · (D⁴ − d⁴). “Apply” takes J into the mechanics page.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_CALCULATION_INERTIA_ROLLER_COUPLING',
  'Jede Kupplung hat gleiche Klauen, jede ein Hohlzylinder der Breite b: J = Kupplungen · Klauen · π/32 · ρ · b · (D⁴ − d⁴). „Übernehmen“ trägt J auf der Mechanikseite ein.',
  'Each coupling has equal cogs, each a hollow cylinder of width b: J = couplings · cogs · π/32 · ρ · b · (D⁴ − d⁴). “Apply” takes J into the mechanics page.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_CALCULATION_GEAR_RATIO',
  'Die Übersetzung i = D₂ / D₁ folgt aus den Außendurchmessern des treibenden Rads (D₁, Motorseite) und des getriebenen Rads (D₂, Lastseite). Beide Räder werden als Hohlzylinder der gemeinsamen Breite b gerechnet; ihr Trägheitsmoment ist das von der Motorseite gesehene: J = J₁ + J₂ / i². „Übersetzung übernehmen“ trägt i beim Getriebe ein.',
  'The ratio i = D₂ / D₁ follows from the outer diameters of the driving wheel (D₁, motor side) and the driven wheel (D₂, load side). Both wheels are taken as hollow cylinders of the common width b; their moment of inertia is the one seen from the motor side: J = J₁ + J₂ / i². “Apply the ratio” takes i into the gear.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_CALCULATION_BELT_DRIVE',
  'Die Übersetzung i = D₂ / D₁ folgt aus den Außendurchmessern der treibenden Scheibe (D₁, Motorseite) und der getriebenen Scheibe (D₂, Lastseite). Beide Scheiben werden als Hohlzylinder der gemeinsamen Breite b gerechnet; ihr Trägheitsmoment ist das von der Motorseite gesehene: J = J₁ + J₂ / i². „Übersetzung übernehmen“ trägt i beim Riementrieb ein.',
  'The ratio i = D₂ / D₁ follows from the outer diameters of the driving pulley (D₁, motor side) and the driven pulley (D₂, load side). Both pulleys are taken as hollow cylinders of the common width b; their moment of inertia is the one seen from the motor side: J = J₁ + J₂ / i². “Apply the ratio” takes i into the belt drive.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_TYPISCHE_DICHTEN',
  'Wählen Sie einen Werkstoff. Seine Dichte wird in der Einheit des Werts übernommen, von dem Sie kamen.',
  'Choose a material. Its density is taken over, in the unit of the value you came from.');
INSERT INTO QNTR_DICTIONARY VALUES ('INTRO_TYPISCHE_REIBWERTE',
  'Wählen Sie eine Führung oder Werkstoffpaarung. Ihr Reibwert wird in die Zeile übernommen, von der Sie kamen.',
  'Choose a guide or a pairing of materials. Its friction factor is taken over into the line you came from.');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_CHOOSE_TYPISCHE_DICHTEN', 'Werkstoff', 'Material');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_CHOOSE_TYPISCHE_REIBWERTE', 'Führung oder Werkstoffpaarung', 'Guide or pairing of materials');

-- The bodies of the body calculators.
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_CALC_CUBOID', 'Quader', 'Cuboid');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_CALC_CONE', 'Kegel', 'Cone');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_CALC_CYLINDER', 'Zylinder', 'Cylinder');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_CALC_SPHERE', 'Kugel', 'Sphere');
INSERT INTO QNTR_DICTIONARY VALUES ('TAB_CALC_COMPOUND', 'Bekannte Masse', 'Known mass');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_CALC_CUBOID',
  'Ein Quader der Breite b, Höhe h und Länge l, der sich um eine Achse parallel zu seiner Länge dreht. Der Abstand a ist der seiner Mitte von der Drehachse (0: er dreht sich um seine Mitte).',
  'A cuboid of width b, height h and length l, turning about an axis parallel to its length. The distance a is that of its centre from the axis of rotation (0: it turns about its centre).');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_CALC_CONE',
  'Ein Kegel oder Kegelstumpf der Länge l mit den Enddurchmessern d₁ (0: voller Kegel) und d₂. Der Abstand a ist der seiner Achse von der Drehachse (0: er dreht sich um seine Achse).',
  'A cone or truncated cone of length l with the end diameters d₁ (0: a full cone) and d₂. The distance a is that of its axis from the axis of rotation (0: it turns about its own axis).');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_CALC_CYLINDER',
  'Ein Vollzylinder mit dem Durchmesser d und der Länge l. Der Abstand a ist der seiner Achse von der Drehachse (0: er dreht sich um seine Achse).',
  'A solid cylinder of diameter d and length l. The distance a is that of its axis from the axis of rotation (0: it turns about its own axis).');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_CALC_SPHERE',
  'Eine Vollkugel mit dem Durchmesser d. Der Abstand a ist der ihres Mittelpunkts von der Drehachse.',
  'A solid sphere of diameter d. The distance a is that of its centre from the axis of rotation.');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_CALC_COMPOUND',
  'Ein Teil, dessen Masse und Trägheitsmoment um die eigene Achse bekannt sind. Der Abstand a ist der seines Schwerpunkts von der Drehachse.',
  'A part whose mass and moment of inertia about its own axis are known. The distance a is that of its centre of mass from the axis of rotation.');
INSERT INTO QNTR_DICTIONARY VALUES ('HINT_CALC_LIST',
  'Der gezeigte Körper wird über der gewählten Zeile eingefügt, addiert (+) oder abgezogen (−). Die Liste führt Masse, Volumen und Trägheitsmoment um die Drehachse; die letzte Zeile ist die Summe.',
  'The body shown goes in above the chosen row, added (+) or taken away (−). The list keeps mass, volume and the moment of inertia about the axis of rotation; its last row is the total.');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_CALC_CHOOSE_ROW', 'Gewählte Zeile', 'Chosen row');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_CALC_ROW', 'Zeile', 'Row');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_CALC_OPERATION', 'Rechenart', 'Operation');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_CALC_MASS', 'Masse [kg]', 'Mass [kg]');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_CALC_VOLUME', 'Volumen [m³]', 'Volume [m³]');
INSERT INTO QNTR_DICTIONARY VALUES ('COL_CALC_INERTIA', 'Trägheitsmoment [kg·m²]', 'Moment of inertia [kg·m²]');

-- Groups, labels and buttons.
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_CALC_INPUT', 'Eingaben', 'What you enter');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_CALC_RESULT', 'Ergebnis', 'Result');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_CALC_LIST', 'Berechnungsliste', 'Calculation list');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_CALC_DRIVE_WHEEL', 'Treibendes Rad (Motorseite)', 'Driving wheel (motor side)');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_CALC_OUTPUT_WHEEL', 'Getriebenes Rad (Lastseite)', 'Driven wheel (load side)');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_CALC_BOTH_WHEELS', 'Beide Räder', 'Both wheels');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_CUBOID_WIDTH', 'Breite b', 'Width b');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_CUBOID_HEIGHT', 'Höhe h', 'Height h');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_CUBOID_LENGTH', 'Länge l', 'Length l');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_CONE_DIAMETER1', 'Durchmesser d₁ (kleines Ende)', 'Diameter d₁ (small end)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_CONE_DIAMETER2', 'Durchmesser d₂ (großes Ende)', 'Diameter d₂ (large end)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_DIAMETER', 'Durchmesser d', 'Diameter d');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_LENGTH', 'Länge l', 'Length l');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_WIDTH', 'Breite b', 'Width b');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_DISTANCE', 'Abstand a zur Drehachse', 'Distance a from the axis of rotation');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_DENSITY', 'Dichte ρ', 'Density ρ');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_VOLUME', 'Volumen V', 'Volume V');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_MASS', 'Masse m', 'Mass m');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_INERTIA_OBJECT', 'Trägheitsmoment um die eigene Achse J₀', 'Moment of inertia about its own axis J₀');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_INERTIA_AXIS', 'Trägheitsmoment um die Drehachse J = J₀ + m · a²', 'Moment of inertia about the axis of rotation J = J₀ + m · a²');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_TOTAL_MASS', 'Gesamtmasse der Liste', 'Total mass of the list');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_TOTAL_INERTIA', 'Gesamtes Trägheitsmoment der Liste', 'Total moment of inertia of the list');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_OUTER_DIAMETER', 'Außendurchmesser D', 'Outer diameter D');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_INNER_DIAMETER', 'Innendurchmesser d (0: voll)', 'Inner diameter d (0: solid)');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_NUMBER_SPINDLES', 'Anzahl der Spindeln n', 'Number of spindles n');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_NUMBER_NUTS', 'Anzahl der Muttern n', 'Number of nuts n');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_NUMBER_PINIONS', 'Anzahl der Ritzel n', 'Number of pinions n');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_NUMBER_PULLEYS', 'Anzahl der Riemenscheiben n', 'Number of pulleys n');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_NUMBER_ROLLS', 'Anzahl der Walzen n', 'Number of rolls n');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_NUMBER_FEED_ROLLERS', 'Anzahl der Einzugswalzen n', 'Number of feed rollers n');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_NUMBER_STRAIGHTENING_ROLLERS', 'Anzahl der Richtwalzen n', 'Number of straightening rollers n');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_NUMBER_KNIFE_DRUMS', 'Anzahl der Messertrommeln n', 'Number of knife drums n');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_NUMBER_COUPLINGS', 'Anzahl der Kupplungen', 'Number of couplings');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_NUMBER_COGS', 'Klauen je Kupplung', 'Cogs per coupling');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_INERTIA_RESULT', 'Trägheitsmoment J', 'Moment of inertia J');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_WHEEL_WIDTH', 'Breite b beider Räder', 'Width b of both wheels');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_GEAR_RATIO', 'Übersetzung i', 'Ratio i');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_REDUCED_INERTIA', 'Trägheitsmoment beider Räder, von der Motorseite gesehen', 'Moment of inertia of both wheels, seen from the motor side');
-- The same texts for the belt drive, which shares the gear's page.
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_CALC_DRIVE_WHEEL_BELT', 'Treibende Scheibe (Motorseite)', 'Driving pulley (motor side)');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_CALC_OUTPUT_WHEEL_BELT', 'Getriebene Scheibe (Lastseite)', 'Driven pulley (load side)');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_CALC_BOTH_WHEELS_BELT', 'Beide Scheiben', 'Both pulleys');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_WHEEL_WIDTH_BELT', 'Breite b beider Scheiben', 'Width b of both pulleys');
INSERT INTO QNTR_DICTIONARY VALUES ('LABEL_CALC_REDUCED_INERTIA_BELT', 'Trägheitsmoment beider Scheiben, von der Motorseite gesehen', 'Moment of inertia of both pulleys, seen from the motor side');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_CALCULATE_BUTTON', 'Berechnen', 'Calculate');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_TYPICAL_DENSITIES_BUTTON', 'Typische Dichten …', 'Typical densities …');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_PLUS_BUTTON', 'Körper addieren (+)', 'Add the body (+)');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MINUS_BUTTON', 'Körper abziehen (−)', 'Take the body away (−)');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MUELL_BUTTON', 'Gewählte Zeile löschen', 'Delete the chosen row');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_DOPPEL_MUELL_BUTTON', 'Liste leeren', 'Clear the list');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_APPLY_BODY_MASS', 'Masse des Körpers übernehmen', 'Apply the body’s mass');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_APPLY_TOTAL_MASS', 'Gesamtmasse übernehmen', 'Apply the total mass');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_APPLY_BODY_INERTIA', 'Trägheitsmoment des Körpers übernehmen', 'Apply the body’s moment of inertia');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_APPLY_TOTAL_INERTIA', 'Gesamtes Trägheitsmoment übernehmen', 'Apply the total moment of inertia');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_APPLY_RATIO', 'Übersetzung übernehmen', 'Apply the ratio');

-- Refused inputs.
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoOuterDiameter', 'Bitte einen Außendurchmesser über 0 eingeben.', 'Please enter an outer diameter above 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoInnerDiameter', 'Der Innendurchmesser darf nicht negativ sein.', 'The inner diameter must not be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_OuterGreaterInner', 'Der Außendurchmesser muss größer als der Innendurchmesser sein.', 'The outer diameter must be larger than the inner diameter.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoSpindleLength', 'Bitte eine Länge (Breite) über 0 eingeben.', 'Please enter a length (width) above 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoMaterialDensity', 'Bitte eine Dichte über 0 eingeben.', 'Please enter a density above 0.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoNumber', 'Die Anzahl muss mindestens 1 sein.', 'The number must be at least 1.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoOuterDiameterRollers', 'Bitte den Außendurchmesser der Walzen eingeben.', 'Please enter the outer diameter of the rollers.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoInnerDiameterRollers', 'Der Innendurchmesser der Walzen darf nicht negativ sein.', 'The inner diameter of the rollers must not be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoRollerWidth', 'Bitte die Breite der Walzen eingeben.', 'Please enter the width of the rollers.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoOuterDiameterCogs', 'Bitte den Außendurchmesser der Klauen eingeben.', 'Please enter the outer diameter of the cogs.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoInnerDiameterCogs', 'Der Innendurchmesser der Klauen darf nicht negativ sein.', 'The inner diameter of the cogs must not be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoCogsBreadth', 'Bitte die Breite der Klauen eingeben.', 'Please enter the width of the cogs.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoOuterDiameterDrive', 'Bitte den Außendurchmesser des treibenden Rads eingeben.', 'Please enter the outer diameter of the driving wheel.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoInnerDiameterDrive', 'Der Innendurchmesser des treibenden Rads darf nicht negativ sein.', 'The inner diameter of the driving wheel must not be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoDensityDrive', 'Bitte die Dichte des treibenden Rads eingeben.', 'Please enter the density of the driving wheel.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoOuterDiameterOutput', 'Bitte den Außendurchmesser des getriebenen Rads eingeben.', 'Please enter the outer diameter of the driven wheel.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoInnerDiameterOutput', 'Der Innendurchmesser des getriebenen Rads darf nicht negativ sein.', 'The inner diameter of the driven wheel must not be negative.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoDensityOutput', 'Bitte die Dichte des getriebenen Rads eingeben.', 'Please enter the density of the driven wheel.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoWheelWidth', 'Bitte die Breite der Räder eingeben.', 'Please enter the width of the wheels.');

-- The materials and pairings of the typical values.
INSERT INTO QNTR_DICTIONARY VALUES ('DENSITY_STEEL', 'Stahl', 'Steel');
INSERT INTO QNTR_DICTIONARY VALUES ('DENSITY_STAINLESS_STEEL', 'Nichtrostender Stahl', 'Stainless steel');
INSERT INTO QNTR_DICTIONARY VALUES ('DENSITY_CAST_IRON', 'Grauguss', 'Cast iron');
INSERT INTO QNTR_DICTIONARY VALUES ('DENSITY_ALUMINIUM', 'Aluminium', 'Aluminium');
INSERT INTO QNTR_DICTIONARY VALUES ('DENSITY_BRASS', 'Messing', 'Brass');
INSERT INTO QNTR_DICTIONARY VALUES ('DENSITY_COPPER', 'Kupfer', 'Copper');
INSERT INTO QNTR_DICTIONARY VALUES ('DENSITY_TITANIUM', 'Titan', 'Titanium');
INSERT INTO QNTR_DICTIONARY VALUES ('DENSITY_POLYAMIDE', 'Polyamid (PA)', 'Polyamide (PA)');
INSERT INTO QNTR_DICTIONARY VALUES ('DENSITY_POM', 'Polyoxymethylen (POM)', 'Polyoxymethylene (POM)');
INSERT INTO QNTR_DICTIONARY VALUES ('DENSITY_BEECH', 'Buchenholz', 'Beech wood');
INSERT INTO QNTR_DICTIONARY VALUES ('FRICTION_PROFILE_RAIL', 'Profilschienenführung (Wälzlager)', 'Profile rail guide (rolling)');
INSERT INTO QNTR_DICTIONARY VALUES ('FRICTION_BALL_BUSHING', 'Kugelbüchse auf Welle', 'Ball bushing on a shaft');
INSERT INTO QNTR_DICTIONARY VALUES ('FRICTION_CAM_ROLLERS', 'Laufrollen auf Schiene', 'Cam rollers on a rail');
INSERT INTO QNTR_DICTIONARY VALUES ('FRICTION_STEEL_STEEL_LUBRICATED', 'Stahl auf Stahl, geschmiert', 'Steel on steel, lubricated');
INSERT INTO QNTR_DICTIONARY VALUES ('FRICTION_STEEL_STEEL_DRY', 'Stahl auf Stahl, trocken', 'Steel on steel, dry');
INSERT INTO QNTR_DICTIONARY VALUES ('FRICTION_BRONZE_STEEL', 'Bronze auf Stahl, geschmiert', 'Bronze on steel, lubricated');
INSERT INTO QNTR_DICTIONARY VALUES ('FRICTION_PTFE_STEEL', 'PTFE auf Stahl', 'PTFE on steel');
INSERT INTO QNTR_DICTIONARY VALUES ('FRICTION_POLYAMIDE_STEEL', 'Polyamid auf Stahl', 'Polyamide on steel');
