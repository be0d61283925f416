-- application.sql - the kinds an axis is built from and the pairs the application-selection
-- page lets through.
--
-- The IDs are the class names under which the controllers are registered; DICT_ID names the
-- kind's text, PICTURE its picture below the document root.
CREATE TABLE APPLICATION_DATA (ID TEXT PRIMARY KEY, TYPE TEXT, DICT_ID TEXT, PICTURE TEXT);
INSERT INTO APPLICATION_DATA VALUES ('CBeltAndPulleyController', 'MECHANICS', 'APP_BELT_AND_PULLEY', '/pictures/belt-and-pulley.svg');
INSERT INTO APPLICATION_DATA VALUES ('CRackAndPinionController', 'MECHANICS', 'APP_RACK_AND_PINION', '/pictures/rack-and-pinion.svg');
INSERT INTO APPLICATION_DATA VALUES ('CRotatingSpindleController', 'MECHANICS', 'APP_ROTATING_SPINDLE', '/pictures/rotating-spindle.svg');
INSERT INTO APPLICATION_DATA VALUES ('CRotatingNutController', 'MECHANICS', 'APP_ROTATING_NUT', '/pictures/rotating-nut.svg');
INSERT INTO APPLICATION_DATA VALUES ('CRollFeedController', 'MECHANICS', 'APP_ROLL_FEED', '/pictures/roll-feed.svg');
INSERT INTO APPLICATION_DATA VALUES ('CLinearDriveController', 'MECHANICS', 'APP_LINEAR_DRIVE', '/pictures/linear-drive.svg');
INSERT INTO APPLICATION_DATA VALUES ('CRotaryDriveController', 'MECHANICS', 'APP_ROTARY_DRIVE', '/pictures/rotary-drive.svg');
INSERT INTO APPLICATION_DATA VALUES ('CRollerFeedController', 'MECHANICS', 'APP_ROLLER_FEED', '/pictures/roller-feed.svg');
INSERT INTO APPLICATION_DATA VALUES ('CWinderMechanicsController', 'MECHANICS', 'APP_WINDER', '/pictures/winder.svg');
INSERT INTO APPLICATION_DATA VALUES ('CRotaryKnifeController', 'MECHANICS', 'APP_ROTARY_KNIFE', '/pictures/rotary-knife.svg');
INSERT INTO APPLICATION_DATA VALUES ('CStandardLinearController', 'MOTION_PROFILE', 'APP_STANDARD_LINEAR', '');
INSERT INTO APPLICATION_DATA VALUES ('CRelativePowerOnTimeController', 'MOTION_PROFILE', 'APP_POWER_ON_TIME', '');
INSERT INTO APPLICATION_DATA VALUES ('CFlyingCutOffController', 'MOTION_PROFILE', 'APP_FLYING_CUT_OFF', '');
INSERT INTO APPLICATION_DATA VALUES ('CStandardRotativeController', 'MOTION_PROFILE', 'APP_STANDARD_ROTATIVE', '');
INSERT INTO APPLICATION_DATA VALUES ('CRollFeedIntermittedController', 'MOTION_PROFILE', 'APP_ROLL_FEED_INTERMITTED', '');
INSERT INTO APPLICATION_DATA VALUES ('CWinderController', 'MOTION_PROFILE', 'APP_WINDER_PROFILE', '');
INSERT INTO APPLICATION_DATA VALUES ('CMPRotaryKnifeController', 'MOTION_PROFILE', 'APP_ROTARY_KNIFE_PROFILE', '');

-- The allowed pairs of a mechanics kind and a motion profile, with the motor search that sizes
-- such an axis.
CREATE TABLE APPLICATION_SELECTION (MECHANICS TEXT, MOTION_PROFILE TEXT, MOTOR_SELECTION TEXT);
INSERT INTO APPLICATION_SELECTION VALUES ('CBeltAndPulleyController', 'CStandardLinearController', 'CLinearLoadBeltAndPulleyController');
INSERT INTO APPLICATION_SELECTION VALUES ('CBeltAndPulleyController', 'CRelativePowerOnTimeController', 'CPOTBeltAndPulleyController');
INSERT INTO APPLICATION_SELECTION VALUES ('CBeltAndPulleyController', 'CFlyingCutOffController', 'CFlyingCutOffBeltAndPulleyController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRackAndPinionController', 'CStandardLinearController', 'CLinearLoadRackAndPinionController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRackAndPinionController', 'CRelativePowerOnTimeController', 'CPOTRackAndPinionController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRackAndPinionController', 'CFlyingCutOffController', 'CFlyingCutOffRackAndPinionController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRotatingSpindleController', 'CStandardLinearController', 'CLinearLoadRotatingSpindleController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRotatingSpindleController', 'CRelativePowerOnTimeController', 'CPOTRotatingSpindleController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRotatingSpindleController', 'CFlyingCutOffController', 'CFlyingCutOffRotatingSpindleController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRotatingNutController', 'CStandardLinearController', 'CLinearLoadRotatingNutController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRotatingNutController', 'CRelativePowerOnTimeController', 'CPOTRotatingNutController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRotatingNutController', 'CFlyingCutOffController', 'CFlyingCutOffRotatingNutController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRollFeedController', 'CStandardLinearController', 'CLinearLoadRollFeedController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRollFeedController', 'CRelativePowerOnTimeController', 'CPOTRollFeedController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRollFeedController', 'CFlyingCutOffController', 'CFlyingCutOffRollFeedController');
INSERT INTO APPLICATION_SELECTION VALUES ('CLinearDriveController', 'CStandardLinearController', 'CLinearLoadLinearDriveController');
INSERT INTO APPLICATION_SELECTION VALUES ('CLinearDriveController', 'CRelativePowerOnTimeController', 'CPOTLinearDriveController');
INSERT INTO APPLICATION_SELECTION VALUES ('CLinearDriveController', 'CFlyingCutOffController', 'CFlyingCutOffLinearDriveController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRotaryDriveController', 'CStandardRotativeController', 'CRotatingLoadRotaryDriveController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRotaryDriveController', 'CRelativePowerOnTimeController', 'CPOTRotaryDriveController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRollerFeedController', 'CRollFeedIntermittedController', 'CRollFeedIntermittedRollerFeedController');
INSERT INTO APPLICATION_SELECTION VALUES ('CWinderMechanicsController', 'CWinderController', 'CWinderWinderMechanicsController');
INSERT INTO APPLICATION_SELECTION VALUES ('CRotaryKnifeController', 'CMPRotaryKnifeController', 'CMPRotaryKnifeRotaryKnifeController');

-- The page and its texts.
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_APPLICATION_SELECTION', 'Anwendung wählen', 'Choose the application');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MECHANICS_KIND', 'Mechanik', 'Mechanics');
INSERT INTO QNTR_DICTIONARY VALUES ('GROUP_MOTION_PROFILE_KIND', 'Bewegungsprofil', 'Motion profile');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_CHOOSE_MECHANICS', 'Wie wird die Last bewegt?', 'How is the load moved?');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_CHOOSE_MOTION_PROFILE', 'Wie bewegt sich die Last?', 'How does the load move?');
INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_PAIRS_HINT', 'Angeboten werden die Bewegungsprofile, die zur gewählten Mechanik passen.', 'The motion profiles offered are those that go with the chosen mechanics.');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_LINEAR_AXIS', 'Linearachse', 'Linear axis');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_BELT_AND_PULLEY', 'Linearachse: Zahnriemen', 'Linear axis: belt and pulley');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_RACK_AND_PINION', 'Linearachse: Zahnstange und Ritzel', 'Linear axis: rack and pinion');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_ROTATING_SPINDLE', 'Linearachse: Kugelgewindetrieb, drehende Spindel', 'Linear axis: ball screw, rotating spindle');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_ROTATING_NUT', 'Linearachse: Kugelgewindetrieb, drehende Mutter', 'Linear axis: ball screw, rotating nut');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_ROLL_FEED', 'Linearachse: Walzenvorschub', 'Linear axis: roll feed');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_LINEAR_DRIVE', 'Linearachse: Linearmotor', 'Linear axis: linear motor');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_ROTARY_DRIVE', 'Rundtisch', 'Rotary table');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_ROLLER_FEED', 'Rollenvorschub', 'Roller feed');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_WINDER', 'Wickler', 'Winder');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_ROTARY_KNIFE', 'Rotierendes Messer', 'Rotary knife');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_STANDARD_LINEAR', 'Standardprofil, linear', 'Standard profile, linear');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_POWER_ON_TIME', 'Relative Einschaltdauer', 'Relative power-on time');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_FLYING_CUT_OFF', 'Fliegende Säge', 'Flying cut-off');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_STANDARD_ROTATIVE', 'Standardprofil, rotatorisch', 'Standard profile, rotary');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_ROLL_FEED_INTERMITTED', 'Taktender Vorschub', 'Intermittent feed');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_WINDER_PROFILE', 'Wickelprofil', 'Winding profile');
INSERT INTO QNTR_DICTIONARY VALUES ('APP_ROTARY_KNIFE_PROFILE', 'Schnittprofil des Messers', 'Cutting profile of the knife');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_WEITER_BUTTON', 'Weiter', 'Next');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_ZURUECK_BUTTON', 'Zurück', 'Back');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_RESET_BUTTON', 'Zurücksetzen', 'Reset');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoMechanicsController', 'Bitte eine Mechanik wählen.', 'Please choose a mechanics kind.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_MechanicsControllerNotImplemented', 'Diese Mechanik kann noch nicht ausgelegt werden.', 'This mechanics kind cannot be sized yet.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoMotionProfileController', 'Bitte ein Bewegungsprofil wählen.', 'Please choose a motion profile.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_MotionProfileControllerNotImplemented', 'Dieses Bewegungsprofil kann noch nicht ausgelegt werden.', 'This motion profile cannot be sized yet.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_NoMotorSelectionController', 'Dieses Bewegungsprofil passt nicht zu der gewählten Mechanik.', 'This motion profile does not go with the chosen mechanics.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_ResetFullProfile', 'Alle Angaben der Achse werden zurückgesetzt. Fortfahren?', 'All values of the axis are reset. Go on?');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_MechanicsChanged', 'Die Mechanik wurde geändert: ihre Angaben beginnen neu.', 'The mechanics were changed: their values start anew.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_ProfileChanged', 'Das Bewegungsprofil wurde geändert: seine Angaben beginnen neu.', 'The motion profile was changed: its values start anew.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_BothChanged', 'Mechanik und Bewegungsprofil wurden geändert: ihre Angaben beginnen neu.', 'Mechanics and motion profile were changed: their values start anew.');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_STEP_NOT_AVAILABLE', 'Dieser Schritt ist in dieser Version noch nicht verfügbar.', 'This step is not available yet in this version.');
