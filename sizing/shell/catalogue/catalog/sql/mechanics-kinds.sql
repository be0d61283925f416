-- mechanics-kinds.sql - the pages of the rotary knife and of the roller feed, and what the other
-- mechanics kinds need beyond the general mechanics page.

-- ---- The rotary knife's arrangement ----
-- The combinations of motors (M1 .. M4), rollers (W1, W2) and roller couplings (WK1, WK2) the
-- page lets through; M1 drives the first roller W1 and is always there. M3 drives the second
-- roller W2, M4 only beside M3; with a second roller at least one roller coupling joins the two.
-- The couplings K1, K2 and the gear G1 go with any combination and are not listed. DEFLT marks
-- the combination a new rotary knife starts with.
CREATE TABLE QM_COMBINATIONS (M1 INTEGER, W1 INTEGER, M2 INTEGER, M3 INTEGER, M4 INTEGER, W2 INTEGER,
                              WK1 INTEGER, WK2 INTEGER, DEFLT INTEGER);
INSERT INTO QM_COMBINATIONS VALUES (1, 1, 0, 0, 0, 0, 0, 0, 1);
INSERT INTO QM_COMBINATIONS VALUES (1, 1, 1, 0, 0, 0, 0, 0, 0);
INSERT INTO QM_COMBINATIONS
  WITH bits(b) AS (VALUES (0), (1)),
       motors(m3, m4) AS (VALUES (0, 0), (1, 0), (1, 1)),
       couplings(wk1, wk2) AS (VALUES (1, 0), (0, 1), (1, 1))
  SELECT 1, 1, bits.b, motors.m3, motors.m4, 1, couplings.wk1, couplings.wk2, 0
  FROM bits, motors, couplings;

-- The parts of the arrangement picture (624 x 184 pixels): each part's bitmap and the place it is
-- copied to (X, Y, WIDTH, HEIGHT), the places of the mechanics library's sketch, from which the
-- build cuts the bitmaps. AXLE_<motor> is the shaft from a motor to its roller, drawn beneath
-- the couplings and the gear on it; EMPTY_<part> the dashed outline of a place switched off, which
-- the page's expanded picture shows so that each check box can be found in it.
CREATE TABLE QM_BITMAPS (ID TEXT, BITMAP TEXT, X INTEGER, Y INTEGER, WIDTH INTEGER, HEIGHT INTEGER);
INSERT INTO QM_BITMAPS VALUES ('M1', 'catalog\System\STATIC_IMAGES\knife_M1.bmp', 10, 30, 70, 40);
INSERT INTO QM_BITMAPS VALUES ('K11', 'catalog\System\STATIC_IMAGES\knife_K11.bmp', 94, 38, 16, 24);
INSERT INTO QM_BITMAPS VALUES ('G1', 'catalog\System\STATIC_IMAGES\knife_G1.bmp', 122, 32, 40, 36);
INSERT INTO QM_BITMAPS VALUES ('K12', 'catalog\System\STATIC_IMAGES\knife_K12.bmp', 174, 38, 16, 24);
INSERT INTO QM_BITMAPS VALUES ('W1', 'catalog\System\STATIC_IMAGES\knife_W1.bmp', 204, 34, 216, 32);
INSERT INTO QM_BITMAPS VALUES ('K22', 'catalog\System\STATIC_IMAGES\knife_K22.bmp', 434, 38, 16, 24);
INSERT INTO QM_BITMAPS VALUES ('G2', 'catalog\System\STATIC_IMAGES\knife_G2.bmp', 462, 32, 40, 36);
INSERT INTO QM_BITMAPS VALUES ('K21', 'catalog\System\STATIC_IMAGES\knife_K21.bmp', 514, 38, 16, 24);
INSERT INTO QM_BITMAPS VALUES ('M2', 'catalog\System\STATIC_IMAGES\knife_M2.bmp', 544, 30, 70, 40);
INSERT INTO QM_BITMAPS VALUES ('M3', 'catalog\System\STATIC_IMAGES\knife_M3.bmp', 10, 114, 70, 40);
INSERT INTO QM_BITMAPS VALUES ('K31', 'catalog\System\STATIC_IMAGES\knife_K31.bmp', 94, 122, 16, 24);
INSERT INTO QM_BITMAPS VALUES ('G3', 'catalog\System\STATIC_IMAGES\knife_G3.bmp', 122, 116, 40, 36);
INSERT INTO QM_BITMAPS VALUES ('K32', 'catalog\System\STATIC_IMAGES\knife_K32.bmp', 174, 122, 16, 24);
INSERT INTO QM_BITMAPS VALUES ('W2', 'catalog\System\STATIC_IMAGES\knife_W2.bmp', 204, 118, 216, 32);
INSERT INTO QM_BITMAPS VALUES ('K42', 'catalog\System\STATIC_IMAGES\knife_K42.bmp', 434, 122, 16, 24);
INSERT INTO QM_BITMAPS VALUES ('G4', 'catalog\System\STATIC_IMAGES\knife_G4.bmp', 462, 116, 40, 36);
INSERT INTO QM_BITMAPS VALUES ('K41', 'catalog\System\STATIC_IMAGES\knife_K41.bmp', 514, 122, 16, 24);
INSERT INTO QM_BITMAPS VALUES ('M4', 'catalog\System\STATIC_IMAGES\knife_M4.bmp', 544, 114, 70, 40);
INSERT INTO QM_BITMAPS VALUES ('WK1', 'catalog\System\STATIC_IMAGES\knife_WK1.bmp', 214, 66, 16, 52);
INSERT INTO QM_BITMAPS VALUES ('WK2', 'catalog\System\STATIC_IMAGES\knife_WK2.bmp', 394, 66, 16, 52);
INSERT INTO QM_BITMAPS VALUES ('AXLE_M1', 'catalog\System\STATIC_IMAGES\knife_AXLE_M1.bmp', 80, 46, 124, 8);
INSERT INTO QM_BITMAPS VALUES ('AXLE_M2', 'catalog\System\STATIC_IMAGES\knife_AXLE_M2.bmp', 420, 46, 124, 8);
INSERT INTO QM_BITMAPS VALUES ('AXLE_M3', 'catalog\System\STATIC_IMAGES\knife_AXLE_M3.bmp', 80, 130, 124, 8);
INSERT INTO QM_BITMAPS VALUES ('AXLE_M4', 'catalog\System\STATIC_IMAGES\knife_AXLE_M4.bmp', 420, 130, 124, 8);
INSERT INTO QM_BITMAPS VALUES ('EMPTY_M2', 'catalog\System\STATIC_IMAGES\knife_EMPTY_M2.bmp', 544, 30, 70, 40);
INSERT INTO QM_BITMAPS VALUES ('EMPTY_M3', 'catalog\System\STATIC_IMAGES\knife_EMPTY_M3.bmp', 10, 114, 70, 40);
INSERT INTO QM_BITMAPS VALUES ('EMPTY_M4', 'catalog\System\STATIC_IMAGES\knife_EMPTY_M4.bmp', 544, 114, 70, 40);
INSERT INTO QM_BITMAPS VALUES ('EMPTY_W2', 'catalog\System\STATIC_IMAGES\knife_EMPTY_W2.bmp', 204, 118, 216, 32);
INSERT INTO QM_BITMAPS VALUES ('EMPTY_WK1', 'catalog\System\STATIC_IMAGES\knife_EMPTY_WK1.bmp', 214, 66, 16, 52);
INSERT INTO QM_BITMAPS VALUES ('EMPTY_WK2', 'catalog\System\STATIC_IMAGES\knife_EMPTY_WK2.bmp', 394, 66, 16, 52);
INSERT INTO QM_BITMAPS VALUES ('EMPTY_K11', 'catalog\System\STATIC_IMAGES\knife_EMPTY_K11.bmp', 94, 38, 16, 24);
INSERT INTO QM_BITMAPS VALUES ('EMPTY_K12', 'catalog\System\STATIC_IMAGES\knife_EMPTY_K12.bmp', 174, 38, 16, 24);
INSERT INTO QM_BITMAPS VALUES ('EMPTY_G1', 'catalog\System\STATIC_IMAGES\knife_EMPTY_G1.bmp', 122, 32, 40, 36);

-- ---- The pages' tables ----
-- The rows of both pages are laid out and posted back as those of the mechanics page (its
-- columns "MECHANICS", units before values); the rotary knife's additional lines (roller
-- coupling, couplings and gear) are a second table of the same columns, whose cells are named
-- "MECHANICS_ADDITIONAL_<row>_<column>_...".
INSERT INTO DLG_IN_VARS VALUES ('IDD_MECHANICS_ROTARY_KNIFE', 'MECHANICS_CONTENT', '', 'table', 'MECHANICS_DATA',
  'DLGDATA.DLGVARS.IDD_MECHANICS', '', '', 'MECHANICS');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MECHANICS_ROTARY_KNIFE', 'MECHANICS_ADDITIONAL_CONTENT', '', 'table', 'ADDITIONAL_DATA',
  'DLGDATA.DLGVARS.IDD_MECHANICS', '', '', 'MECHANICS');
INSERT INTO DLG_IN_VARS VALUES ('IDD_MECHANICS_ROLLER_FEED', 'MECHANICS_CONTENT', '', 'table', 'MECHANICS_DATA',
  'DLGDATA.DLGVARS.IDD_MECHANICS', '', '', 'MECHANICS');
INSERT INTO DLG_OUT_VARS VALUES ('IDD_MECHANICS_ROTARY_KNIFE', 'MECHANICS', '', 'table',
  'DLGDATA.DLGVARS.IDD_MECHANICS', 'MECHANICS_DATA', '', '', 'MECHANICS_SUBMIT_UNITS');
INSERT INTO DLG_OUT_VARS VALUES ('IDD_MECHANICS_ROTARY_KNIFE', 'MECHANICS_CONTENT', '', 'table',
  'DLGDATA.DLGVARS.IDD_MECHANICS', 'MECHANICS_DATA', '', '', 'MECHANICS_SUBMIT_VALUES');
INSERT INTO DLG_OUT_VARS VALUES ('IDD_MECHANICS_ROTARY_KNIFE', 'MECHANICS_ADDITIONAL', '', 'table',
  'DLGDATA.DLGVARS.IDD_MECHANICS', 'ADDITIONAL_DATA', '', '', 'MECHANICS_SUBMIT_UNITS');
INSERT INTO DLG_OUT_VARS VALUES ('IDD_MECHANICS_ROTARY_KNIFE', 'MECHANICS_ADDITIONAL_CONTENT', '', 'table',
  'DLGDATA.DLGVARS.IDD_MECHANICS', 'ADDITIONAL_DATA', '', '', 'MECHANICS_SUBMIT_VALUES');
INSERT INTO DLG_OUT_VARS VALUES ('IDD_MECHANICS_ROLLER_FEED', 'MECHANICS', '', 'table',
  'DLGDATA.DLGVARS.IDD_MECHANICS', 'MECHANICS_DATA', '', '', 'MECHANICS_SUBMIT_UNITS');
INSERT INTO DLG_OUT_VARS VALUES ('IDD_MECHANICS_ROLLER_FEED', 'MECHANICS_CONTENT', '', 'table',
  'DLGDATA.DLGVARS.IDD_MECHANICS', 'MECHANICS_DATA', '', '', 'MECHANICS_SUBMIT_VALUES');

-- The check boxes: each posts under its event's id, and its state goes to the page variable the
-- controller reads ("true" ticked; the hidden "false" after it when not).
INSERT INTO DLG_OUT_VARS
  WITH boxes(name) AS (VALUES ('M2'), ('M3'), ('M4'), ('W2'), ('WK1'), ('WK2'), ('K1'), ('K2'), ('G1'))
  SELECT 'IDD_MECHANICS_ROTARY_KNIFE', 'IDC_' || name || '_CHECK', '', 'checkbox', 'DLGDATA.DLGVARS.IDD_MECHANICS',
         name || '_CHECK', 'string', '', '' FROM boxes;
INSERT INTO DLG_OUT_VARS VALUES ('IDD_MECHANICS_ROLLER_FEED', 'IDC_ROLLER_CHECK', '', 'checkbox',
  'DLGDATA.DLGVARS.IDD_MECHANICS', 'ROLLER_CHECK', 'string', '', '');

-- ---- Texts ----
-- The rotary knife's page: its arrangement and switches. The parts' names are those of the
-- picture: motors M, knife rollers W, roller couplings WK, couplings K and the gear G.
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MECHANICS_ROTARY_KNIFE', 'Mechanik des rotierenden Messers', 'Mechanics of the rotary knife');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_RK_ARRANGEMENT', 'Anordnung', 'Arrangement');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_RK_PICTURE', 'Anordnung von Motoren, Messerwalzen, Kupplungen und Getriebe', 'Arrangement of motors, knife rollers, couplings and gear');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_RK_PICTURE_HINT', 'Eine Kupplung oder das Getriebe im Bild anklicken, um seine Daten unten zu bearbeiten. Die Teile der Anordnung werden mit den Kästchen ein- und ausgeschaltet; gestrichelt sind die Plätze, die frei bleiben.', 'Click a coupling or the gear in the picture to edit its data below. The boxes switch the parts of the arrangement on and off; dashed outlines are the places left empty.');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_PLUSMINUS_IMAGE', 'Teile zeigen oder verbergen', 'Show or hide the parts');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_RK_PARTS', 'Teile der Anordnung', 'Parts of the arrangement');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_M2_CHECK', 'Motor M2 (andere Seite)', 'Motor M2 (other side)');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_W2_CHECK', 'Zweite Messerwalze W2', 'Second knife roller W2');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_M3_CHECK', 'Motor M3 an Walze W2', 'Motor M3 at roller W2');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_M4_CHECK', 'Motor M4 an Walze W2 (andere Seite)', 'Motor M4 at W2 (other side)');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_WK1_CHECK', 'Walzenkupplung WK1', 'Roller coupling WK1');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_WK2_CHECK', 'Walzenkupplung WK2', 'Roller coupling WK2');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_K1_CHECK', 'Kupplung K1 am Motor', 'Coupling K1 at the motor');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_G1_CHECK', 'Getriebe G1', 'Gear G1');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_K2_CHECK', 'Kupplung K2 an der Walze', 'Coupling K2 at the roller');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_RK_KNIFE', 'Messer und Motor', 'Knife and motor');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_RK_TRANSMISSION', 'Walzenkupplung, Kupplungen und Getriebe', 'Roller coupling, couplings and gear');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_RKCOMBINATION_NOT_POSSIBLE', 'Diese Zusammenstellung der Teile ist nicht möglich; die vorige bleibt.', 'This combination of parts is not possible; the previous one stays.');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_COUPLING', 'Kupplung', 'Coupling');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_GEAR', 'Getriebe', 'Gear');

-- The knife's lines and the roller coupling's. A choice of quantity names its alternatives, in
-- their order, in its text, joined by "|".
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_ROTARY_KNIFE', 'Rotierendes Messer', 'Rotary knife');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_DIAMETER_ROLLERS', 'Außendurchmesser der Messerwalze', 'Outer diameter of the knife roller');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_DIAMETER_ROLLERS', 'Durchmesser über den Messern', 'Diameter over the knives');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOMENT_OF_INERTIA_ROTARY_KNIFE', 'Trägheitsmoment des Messers', 'Moment of inertia of the knife');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MOMENT_OF_INERTIA_ROTARY_KNIFE', 'Trägheitsmoment der Messerwalzen mit den Messern', 'Moment of inertia of the knife rollers with their knives');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_INERTIA_ROTARY_KNIFE', 'Trägheitsmoment der Messerwalzen berechnen', 'Calculate the moment of inertia of the knife rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_CUTTING_MOMENT', 'Schnittmoment', 'Cutting torque');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CUTTING_MOMENT', 'Drehmoment, das der Schnitt an der Messerwalze braucht', 'Torque the cut takes at the knife roller');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_NUMBER_OF_KNIVES', 'Anzahl der Messer', 'Number of knives');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_NUMBER_OF_KNIVES', 'Messer auf dem Umfang der Walze', 'Knives round the roller');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_ROLLER_COUPLING', 'Walzenkupplung', 'Roller coupling');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOMENT_OF_INERTIA_ROLLER_COUPLING', 'Trägheitsmoment der Walzenkupplung', 'Moment of inertia of the roller coupling');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MOMENT_OF_INERTIA_ROLLER_COUPLING', 'Trägheitsmoment einer Kupplung zwischen den Messerwalzen', 'Moment of inertia of one coupling between the knife rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_INERTIA_ROLLER_COUPLING', 'Trägheitsmoment der Walzenkupplungen berechnen', 'Calculate the moment of inertia of the roller couplings');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoOuterDiameter', 'Bitte den Außendurchmesser der Messerwalze angeben.', 'Please enter the outer diameter of the knife roller.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_ODMESSER_BIGGER_OUTER_DIAMETER', 'Der Durchmesser des Querschneiders darf nicht kleiner sein als der der Messerwalze.', 'The diameter of the cross cutter may not be smaller than that of the knife roller.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NUMBER_OF_KNIVES', 'Bitte mindestens ein Messer angeben.', 'Please enter at least one knife.');

-- The roller feed's page and lines.
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MECHANICS_ROLLER_FEED', 'Mechanik des Rollenvorschubs', 'Mechanics of the roller feed');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_ROLLER_FEED', 'Material, Vorschub- und Richtwalzen', 'Material, feed and straightening rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_ROLLER_CHECK', 'Mit Richtwalzen vor den Vorschubwalzen', 'With straightening rollers before the feed rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_ROLLER_FEED', 'Rollenvorschub und Material', 'Roller feed and material');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MATERIAL_WIDTH', 'Breite des Materials', 'Width of the material');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MATERIAL_WIDTH', 'Breite des Bandes', 'Width of the strip');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MATERIAL_STRENGTH', 'Dicke des Materials', 'Thickness of the material');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MATERIAL_STRENGTH', 'Dicke des Bandes', 'Thickness of the strip');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MATERIAL_DENSITY', 'Dichte des Materials', 'Density of the material');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MATERIAL_DENSITY', 'Dichte des Bandes', 'Density of the strip');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_LENGTH_IN_MACHINE', 'Materiallänge in der Maschine', 'Length of material in the machine');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_LENGTH_IN_MACHINE', 'Länge des Bandes, das in der Maschine mitbewegt wird', 'Length of strip moved along inside the machine');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_LENGTH_IN_LOOP', 'Materiallänge in der Schlaufe', 'Length of material in the loop');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_LENGTH_IN_LOOP', 'Länge des Bandes in der Schlaufe vor dem Vorschub', 'Length of strip in the loop before the feed');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_DIAMETER_FEED_ROLLERS', 'Durchmesser der Vorschubwalzen', 'Diameter of the feed rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_DIAMETER_FEED_ROLLERS', 'Durchmesser der Walzen, die das Band ziehen', 'Diameter of the rollers that pull the strip');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOMENT_OF_INERTIA_FEED_ROLLERS', 'Trägheitsmoment der Vorschubwalzen', 'Moment of inertia of the feed rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MOMENT_OF_INERTIA_FEED_ROLLERS', 'Trägheitsmoment beider Vorschubwalzen', 'Moment of inertia of both feed rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_INERTIA_FEED_ROLLERS', 'Trägheitsmoment der Vorschubwalzen berechnen', 'Calculate the moment of inertia of the feed rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TITLE_INPUT_DATA_STRAIGHTENING_ROLLERS', 'Richtwalzen', 'Straightening rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_DIAMETER_STRAIGHTENING_ROLLERS', 'Durchmesser der Richtwalzen', 'Diameter of the straightening rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_DIAMETER_STRAIGHTENING_ROLLERS', 'Durchmesser der Walzen, durch die das Band vor dem Vorschub läuft', 'Diameter of the rollers the strip runs through before the feed');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_DIAMETER_STRAIGHTENING_ROLLERS2', 'Durchmesser der Richtwalzen', 'Diameter of the straightening rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOMENT_OF_INERTIA_STRAIGHTENING_ROLLERS', 'Trägheitsmoment der Richtwalzen', 'Moment of inertia of the straightening rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_MOMENT_OF_INERTIA_STRAIGHTENING_ROLLERS', 'Trägheitsmoment aller Richtwalzen', 'Moment of inertia of all straightening rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_MOMENT_OF_INERTIA_STRAIGHTENING_ROLLERS2', 'Trägheitsmoment der Richtwalzen', 'Moment of inertia of the straightening rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CALCULATION_INERTIA_STRAIGHTENING_ROLLERS', 'Trägheitsmoment der Richtwalzen berechnen', 'Calculate the moment of inertia of the straightening rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_CHOICE_DEFLECTING_VALUES', 'Umlenkkraft|Umlenkmoment|Umlenkleistung', 'Deflecting force|Deflecting torque|Deflecting power');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_CHOICE_DEFLECTING_VALUES', 'Kraft, Drehmoment oder Leistung, die das Biegen des Bandes kostet', 'The force, torque or power that bending the strip costs');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_DEFLECTING_FORCE', 'Umlenkkraft', 'Deflecting force');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_DEFLECTING_TORQUE', 'Umlenkmoment', 'Deflecting torque');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_DEFLECTING_POWER', 'Umlenkleistung', 'Deflecting power');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_GEAR_RATIO_STRAIGHTENING_ROLLERS', 'Übersetzung zu den Richtwalzen', 'Gear ratio to the straightening rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_GEAR_RATIO_STRAIGHTENING_ROLLERS', 'Aus den Durchmessern der Walzen und der Übersetzung zu den Vorschubwalzen', 'From the rollers'' diameters and the gear ratio to the feed rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_NO_ROLLERS_SELECTED', 'Keine Richtwalzen', 'No straightening rollers');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoDiameterFeedRollers', 'Bitte den Durchmesser der Vorschubwalzen angeben.', 'Please enter the diameter of the feed rollers.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoRatioFeedRollers', 'Bitte die Übersetzung zu den Vorschubwalzen angeben.', 'Please enter the gear ratio to the feed rollers.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoDiameterStraighteningRollers', 'Bitte den Durchmesser der Richtwalzen angeben.', 'Please enter the diameter of the straightening rollers.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_WrongStraighteningRollersEfficiency', 'Der Wirkungsgrad der Richtwalzen muss zwischen 0 und 1 liegen.', 'The efficiency of the straightening rollers must lie between 0 and 1.');

-- The tooltips of the rotary drive's and the winder's lines (their page is the general mechanics
-- page, which has their texts).
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_TABLE_INERTIA', 'Trägheitsmoment des Rundtisches um seine Drehachse', 'Moment of inertia of the rotary table about its axis');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_TABLE_MASS', 'Masse des Rundtisches', 'Mass of the rotary table');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_TABLE_FRICTION_FACTOR', 'Reibungskoeffizient der Lagerung des Rundtisches', 'Friction coefficient of the rotary table''s bearing');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_TABLE_DIAMETER', 'Durchmesser, an dem die Reibung der Lagerung angreift', 'Diameter at which the bearing''s friction acts');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_WORKPIECE_INERTIA', 'Trägheitsmoment der Werkstücke um die Drehachse des Tisches', 'Moment of inertia of the workpieces about the table''s axis');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_WORKPIECE_MASS', 'Masse der Werkstücke auf dem Tisch', 'Mass of the workpieces on the table');

INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_FRICTION_POWER', 'Leistung, die die Reibung des Wicklers kostet', 'Power the winder''s friction costs');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_ROLL_SHAFT_INNER_DIAMETER', 'Bohrung der Welle; 0 für eine volle Welle', 'Bore of the shaft; 0 for a solid shaft');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_ROLL_SHAFT_OUTER_DIAMETER', 'Durchmesser, auf den das Bahnmaterial gewickelt wird', 'Diameter the web material is wound on');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_ROLL_SHAFT_WIDTH', 'Länge der Wickelwelle', 'Length of the roll shaft');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_ROLL_SHAFT_DENSITY', 'Dichte des Werkstoffs der Welle', 'Density of the shaft''s material');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PATH_MATERIAL_DIAMETER', 'Größter Durchmesser des vollen Wickels', 'Largest diameter of the full roll');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PATH_MATERIAL_WIDTH', 'Breite des Bahnmaterials auf der Welle', 'Width of the web material on the shaft');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PATH_MATERIAL_DENSITY', 'Dichte des Bahnmaterials', 'Density of the web material');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PATH_MATERIAL_LENGTH', 'Länge des Bahnmaterials auf dem vollen Wickel', 'Length of web material on the full roll');
INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_PATH_MATERIAL_THICKNESS', 'Dicke des Bahnmaterials', 'Thickness of the web material');
