#!/usr/bin/python3
"""mekasto_walk.py - the browser walk: Mekasto's pages followed by a user with a browser alone.

    mekasto_walk.py walk PROGRAM_FOLDER WORK_FOLDER [--part NAME] [--screenshots]
    mekasto_walk.py log WORK_FOLDER...

The walk comes in parts (PARTS, below), each a user's session of its own: a part starts the program and
the browser afresh, so that parts can run side by side. "walk --part NAME" copies the program
folder into WORK_FOLDER, starts it, opens its start address in headless Chromium and runs the
part's steps in order, by clicks and typing only (mekasto_browser.py); without --part every part
runs, one after the other, each in WORK_FOLDER/NAME. A failing step leaves NN-<step>.png and
NN-<step>.html in the part's folder; --screenshots keeps one of every page a step ends on. The
outcome goes to walk-result.txt in the part's folder.

"log" then reads the log of each run named (start-up and every page of its part) and fails when
one holds an error line (mekasto_browser.is_error_line says what counts) other than the
KNOWN_ERRORS, or stderr a sanitizer report.

Exit status: 0 passed, 1 failed, 77 skipped (Chromium, chromedriver or Selenium missing; CTest's
SKIP_RETURN_CODE). A step marked `pending` is listed as such and not run: it names a page that does
not exist yet, and it is switched on by deleting its `pending` text once the page is there.

This file holds the parts and runs them; the steps live in a module per area (projects and files,
settings and mechanics, the motion profile, the motor search and its filter, the road, the kinds
of mechanics, the preferred types: mekasto_walk_<area>.py), the page objects in mekasto_walk_pages.py and what every
step shares in mekasto_walk_common.py. A page issue adds its page object to the pages module, its
steps to its area's module (or a new one) and a line per step to PARTS.
"""

import os
import re
import sys
import time
import traceback

sys.dont_write_bytecode = True  # no __pycache__ in the source folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mekasto_browser import (MekastoBrowser, MekastoProgram, MissingBrowser, WalkFailure,  # noqa: E402
                             find_missing_browser_parts, slug)
from mekasto_walk_common import Step, Walk  # noqa: E402
from mekasto_walk_projects import (address_typed_again, addresses_saved_and_reopened,  # noqa: E402
                                   axis_names_saved_and_reopened, delete_the_copy, deleting_the_copy_asks,
                                   enter_applies_a_settings_page, enter_in_an_axis_name, exit_button,
                                   files_cancel_changes_nothing, files_damaged_file_keeps_the_project,
                                   files_deleting_an_axis_asks, files_name_with_a_slash_refused,
                                   files_opened_after_the_restart, files_program_restarted,
                                   files_save_as_over_a_file_asks, files_saved_again, files_saved_by_name,
                                   files_two_axes_named, files_two_axes_saved,
                                   files_yes_deletes_the_asked_axis, new_axis, new_project,
                                   new_project_again, no_keeps_the_copy, open_saved, project_file_downloaded,
                                   save_as, save_with_new_axis, second_axis_saved, server_open_saved,
                                   server_save_as, server_save_with_new_axis, start_page,
                                   switch_to_server_mode, two_axes_named, xml_export_downloaded,
                                   yes_deletes_the_copy)
from mekasto_walk_reports import (reports_details_preview, reports_project_preview,  # noqa: E402
                                  reports_second_axis)
from mekasto_walk_mechanics import (about, belt_axis_mechanics, calculator_cancelled,  # noqa: E402
                                    calculator_unit_chosen_before_typing, english_again,
                                    friction_factor_from_the_list, german, mechanics_belt_and_pulley,
                                    mechanics_gear, mechanics_reopened_in_imperial_units, mechanics_saved,
                                    metric_units, moved_mass_of_a_steel_cylinder, moved_mass_typed_again,
                                    next_without_the_pulley_diameter, other_settings, pulley_inertia,
                                    refused_efficiency, refused_moved_mass, units_imperial_then_metric)
from mekasto_walk_profile import (cam_files_refused, cam_group_deleted, cam_table_inserted,  # noqa: E402
                                  direction_free_again_at_rest, direction_kept_while_the_axis_moves,
                                  jerk_report, linear_axis_to_the_motion_profile,
                                  mechanics_take_the_decimal_comma,
                                  motion_laws_greyed_while_the_jerk_is_limited,
                                  motion_laws_open_without_the_jerk_limit, motion_profile_in_german,
                                  motion_profile_next_and_back,
                                  motion_profile_numbers_with_the_decimal_comma,
                                  motion_profile_saved_and_reopened, trapeze_inserted)
from mekasto_walk_search import (motor_filter_asynchronous_family, motor_filter_controller_chosen,  # noqa: E402
                                 motor_filter_defaults, motor_filter_defaults_restored,
                                 motor_filter_fan_chosen, motor_filter_inertia_ratio_narrowed,
                                 motor_filter_multi_axis_unit, motor_filter_search_with_fan,
                                 motor_filter_search_without_fan, motor_filter_tolerance_refused,
                                 motor_search_drive_chosen, motor_search_drive_saved_and_reopened,
                                 motor_search_drive_taken, motor_search_opened, motor_search_run,
                                 motor_search_table_scrolled, motor_search_worked_frame_chosen)
from mekasto_walk_quick import (qp_belt_axis_to_its_page, qp_linear_motor, qp_motor_search,  # noqa: E402
                               qp_shares_not_adding_up)
from mekasto_walk_preferred import (as_a_new_user, preferred_types_after_the_restart,  # noqa: E402
                                    preferred_types_family_refills, preferred_types_files_in_server_mode,
                                    preferred_types_opened,
                                    preferred_types_own_file, preferred_types_road_search,
                                    preferred_types_road_types_added)
from mekasto_walk_road import (road_axis_mechanics, road_back_from_the_report, road_failure_report_read,  # noqa: E402
                               road_heavier_axis_larger_motor, road_heavy_axis_without_drive,
                               road_jerk_limit_raises_the_required_torque, road_next, road_phases_typed,
                               road_saved_and_reopened, road_search)
from mekasto_walk_kinds import mechanics_kind_steps  # noqa: E402
from mekasto_walk_linear import (linear_motor_axis_mechanics, linear_motor_curve_unticked,  # noqa: E402
                                 linear_motor_details, linear_motor_details_back, linear_motor_details_picture,
                                 linear_motor_next, linear_motor_phases_typed, linear_motor_saved_and_reopened,
                                 linear_motor_search, linear_motor_workbook, linear_quick_details)
from mekasto_walk_winder import winder_profile  # noqa: E402
from mekasto_walk_rollfeed import (rf_axis_to_its_page, rf_details, rf_feed_table, rf_motor_search,  # noqa: E402
                                   rf_next, rf_saved_and_reopened, rf_search_drives, rf_workbook,
                                   rf_workbook_in_german, rf_worked_feed, rf_zero_speed)
from mekasto_walk_flycut import (fc_axis_to_its_page, fc_cut_length_too_short, fc_motor_search,  # noqa: E402
                                 fc_preset_cycle, fc_preset_cycle_again, fc_saved_and_reopened,
                                 fc_shortest_cycle)
from mekasto_walk_winder import (winder_details, winder_motor_search, winder_next, winder_report,  # noqa: E402
                                 winder_worked_inputs)
from mekasto_walk_rotative import (rotary_axis_to_its_motion_profile, rotative_cam_group_inserted,  # noqa: E402
                                   rotative_phase_refused, rotative_picture_enlarged, rotative_profile_in_german,
                                   rotative_profile_next, rotative_profile_saved_and_reopened,
                                   rotative_trapeze_inserted)
from mekasto_walk_rotarytable import (rt_back_to_the_profile, rt_details, rt_next, rt_phases_typed,  # noqa: E402
                                     rt_saved_and_reopened, rt_search, rt_table_mechanics, rtp_details,
                                     rtp_quick_profile, rtp_search)
from mekasto_walk_knife import (knife_angle_refused, knife_axis_to_its_profile, knife_cam_tables,  # noqa: E402
                               knife_cut_calculated, knife_details, knife_next, knife_picture_enlarged,
                               knife_saved_and_reopened, knife_search, knife_search_inputs)
from mekasto_walk_direct import (direct_drive_taken, direct_selection_opened, main_spindle_back,  # noqa: E402
                                main_spindle_csv, main_spindle_details, main_spindle_list_chosen, main_spindle_report,
                                main_spindle_search, s1_back, s1_csv, s1_details, s1_list_chosen,
                                s1_search, s1_speed_refused)
from mekasto_walk_details import (details_back, details_curve_redrawn, details_curve_unticked,  # noqa: E402
                                  details_dc_bus_lines, details_dc_bus_saved_and_reopened, details_opened,
                                  details_power_picture, details_power_tab, details_spreadsheet,
                                  details_torque_picture)


USAGE = ("usage: mekasto_walk.py walk PROGRAM_FOLDER WORK_FOLDER [--part NAME] [--screenshots]\n"
         "       mekasto_walk.py log WORK_FOLDER...")
SKIPPED = 77
RESULT_FILE = "walk-result.txt"
STEP_FILE = re.compile(r"^[0-9]{2}-[a-z0-9-]+\.(?:png|html)$")


# The walk in parts, each a session of its own from the start page to the exit button; a part's
# steps run in order. Each page issue adds its steps to the part they belong to, a line each; a
# part that grows past a few minutes is split, so that the check runs the parts side by side.
PARTS = {
    "projects": [
        Step("start page", start_page),
        Step("new project", new_project),
        Step("new axis", new_axis),
        Step("save with the new axis", save_with_new_axis),
        Step("save as", save_as),
        Step("new project again", new_project_again),
        Step("open the saved project", open_saved),
        Step("Enter in an axis name", enter_in_an_axis_name),
        Step("delete the copy from the list", delete_the_copy),
        Step("the address typed again keeps the session", address_typed_again),
        Step("other settings", other_settings),
        Step("Enter applies a settings page", enter_applies_a_settings_page),
        Step("German", german),
        Step("English again", english_again),
        Step("units imperial then metric", units_imperial_then_metric),
        Step("addresses saved and reopened", addresses_saved_and_reopened),
        Step("a second axis saved with the project", second_axis_saved),
        Step("two axes named", two_axes_named),
        Step("the axis names saved and reopened", axis_names_saved_and_reopened),
        Step("the project file downloaded", project_file_downloaded),
        Step("about", about),
        Step("exit button", exit_button),
    ],
    "files": [
        Step("start page", start_page),
        Step("a project saved by its name", files_saved_by_name),
        Step("two axes saved under a name with umlauts", files_two_axes_saved),
        Step("the two axes named", files_two_axes_named),
        Step("a damaged file opened keeps the project", files_damaged_file_keeps_the_project),
        Step("the program started again", files_program_restarted),
        Step("the project opened from the list", files_opened_after_the_restart),
        Step("saved again without asking", files_saved_again),
        Step("save as over a file asks first", files_save_as_over_a_file_asks),
        Step("a cancelled open changes nothing", files_cancel_changes_nothing),
        Step("deleting an axis asks first", files_deleting_an_axis_asks),
        Step("yes deletes the asked axis", files_yes_deletes_the_asked_axis),
        Step("a name with a slash refused", files_name_with_a_slash_refused),
        Step("exit button", exit_button),
    ],
    "server": [
        Step("start page", start_page),
        Step("new project", new_project),
        Step("new axis", new_axis),
        Step("the server names the saved file", server_save_with_new_axis),
        Step("save as under a new name of the server's", server_save_as),
        Step("opened from the list of saved projects", server_open_saved),
        Step("deleting the copy from the list asks", deleting_the_copy_asks),
        Step("no keeps the copy", no_keeps_the_copy),
        Step("yes deletes the copy", yes_deletes_the_copy),
        Step("the preferred types' files in server mode", preferred_types_files_in_server_mode),
        Step("exit button", exit_button),
    ],
    "mechanics": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a belt-and-pulley axis on its mechanics page", belt_axis_mechanics),
        Step("next without the pulley diameter stays", next_without_the_pulley_diameter),
        Step("the moved mass of a steel cylinder", moved_mass_of_a_steel_cylinder),
        Step("the pulleys' moment of inertia", pulley_inertia),
        Step("a calculator's unit chosen before typing", calculator_unit_chosen_before_typing),
        Step("the calculator cancelled", calculator_cancelled),
        Step("a friction factor from the typical values", friction_factor_from_the_list),
        Step("mechanics of a belt-and-pulley axis", mechanics_belt_and_pulley),
        Step("a moved mass of -25 kept, abc and an empty field refused", refused_moved_mass),
        Step("an efficiency of 1.5 refused, next stays", refused_efficiency),
        Step("the moved mass typed again", moved_mass_typed_again),
        Step("a gear in the chain", mechanics_gear),
        Step("mechanics saved with the new axis", mechanics_saved),
        Step("mechanics reopened in imperial units", mechanics_reopened_in_imperial_units),
        Step("exit button", exit_button),
    ],
    "profile": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a linear axis to its motion profile", linear_axis_to_the_motion_profile),
        Step("a trapeze inserted", trapeze_inserted),
        Step("the direction kept while the axis moves", direction_kept_while_the_axis_moves),
        Step("the direction free again at rest", direction_free_again_at_rest),
        Step("files that are no CAM table refused", cam_files_refused),
        Step("a CAM table inserted", cam_table_inserted),
        Step("the CAM group deleted", cam_group_deleted),
        Step("the jerk-data report", jerk_report),
        Step("motion laws greyed while the jerk is limited", motion_laws_greyed_while_the_jerk_is_limited),
        Step("motion laws open without the jerk limit", motion_laws_open_without_the_jerk_limit),
        Step("the motion profile saved and reopened", motion_profile_saved_and_reopened),
        Step("next and back from the motion profile", motion_profile_next_and_back),
        Step("the motion profile in German", motion_profile_in_german),
        Step("numbers with the decimal comma", motion_profile_numbers_with_the_decimal_comma),
        Step("the mechanics take the decimal comma", mechanics_take_the_decimal_comma),
        Step("English again", english_again),
        Step("exit button", exit_button),
    ],
    "rotative-profile": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a rotary table to its motion profile", rotary_axis_to_its_motion_profile),
        Step("a rotative trapeze inserted", rotative_trapeze_inserted),
        Step("the rotary profile's picture enlarged", rotative_picture_enlarged),
        Step("a refused phase changes nothing", rotative_phase_refused),
        Step("a CAM table chosen in the browser", rotative_cam_group_inserted),
        Step("the rotary profile saved and reopened", rotative_profile_saved_and_reopened),
        Step("next from the rotary profile", rotative_profile_next),
        Step("the rotary profile in German", rotative_profile_in_german),
        Step("English again", english_again),
        Step("exit button", exit_button),
    ],
    "rotary-table": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a new project's rotary table on its mechanics page", rt_table_mechanics),
        Step("the rotary profile typed phase by phase", rt_phases_typed),
        Step("the motor search of the rotary table", rt_search),
        Step("the drive taken into the project list", rt_next),
        Step("the project saved and reopened", rt_saved_and_reopened),
        Step("back from the search to the rotary profile", rt_back_to_the_profile),
        Step("the chosen drive's details and workbook of the rotary table", rt_details),
        Step("a rotary table with the relative power-on time on its quick profile", rtp_quick_profile),
        Step("the motor search of the table's quick profile", rtp_search),
        Step("a drive's details of the table's quick profile", rtp_details),
        Step("exit button", exit_button),
    ],
    "rotary-knife": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a rotary knife to its profile", knife_axis_to_its_profile),
        Step("the knife's cut calculated", knife_cut_calculated),
        Step("the knife's picture enlarged", knife_picture_enlarged),
        Step("a cutting angle refused", knife_angle_refused),
        Step("the knife's CAM tables chosen in the browser", knife_cam_tables),
        Step("the knife's profile saved and reopened", knife_saved_and_reopened),
        Step("the knife's inertia, efficiency and two formats", knife_search_inputs),
        Step("the knife's motor search", knife_search),
        Step("the details of a drive for the knife", knife_details),
        Step("the drive taken into the project list", knife_next),
        Step("exit button", exit_button),
    ],
    "motorsearch": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a linear axis to its motion profile", linear_axis_to_the_motion_profile),
        Step("a trapeze inserted", trapeze_inserted),
        Step("the motor search opened", motor_search_opened),
        Step("the worked motor's frame size chosen", motor_search_worked_frame_chosen),
        Step("a search for drives", motor_search_run),
        Step("the result table scrolled sideways, and its legend", motor_search_table_scrolled),
        Step("a drive chosen", motor_search_drive_chosen),
        Step("the drive taken", motor_search_drive_taken),
        Step("the drive saved and reopened", motor_search_drive_saved_and_reopened),
        Step("the XML export downloaded", xml_export_downloaded),
        Step("exit button", exit_button),
    ],
    "filter": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a linear axis to its motion profile", linear_axis_to_the_motion_profile),
        Step("a trapeze inserted", trapeze_inserted),
        Step("the motor search opened", motor_search_opened),
        Step("the filter at its defaults", motor_filter_defaults),
        Step("the worked motor's frame size chosen", motor_search_worked_frame_chosen),
        Step("a search without a fan", motor_filter_search_without_fan),
        Step("a fan chosen", motor_filter_fan_chosen),
        Step("a search with the fan", motor_filter_search_with_fan),
        Step("a controller chosen narrows the table", motor_filter_controller_chosen),
        Step("the double-axis unit's drive family", motor_filter_multi_axis_unit),
        Step("a tolerance out of range refused", motor_filter_tolerance_refused),
        Step("a narrow inertia ratio finds no drive, and why", motor_filter_inertia_ratio_narrowed),
        Step("the defaults restored", motor_filter_defaults_restored),
        Step("the asynchronous motors chosen and searched", motor_filter_asynchronous_family),
        Step("exit button", exit_button),
    ],
    "preferredtypes": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("the start page's preferred types", preferred_types_opened),
        Step("a motor family chosen refills the lists", preferred_types_family_refills),
        Step("the road's motor and controller preferred and applied", preferred_types_road_types_added),
        Step("the preferred types after the program started again", preferred_types_after_the_restart),
        Step("the preferred types saved to and loaded from a file", preferred_types_own_file),
        Step("the road's axis searched with the preferred types", preferred_types_road_search),
        Step("exit button", exit_button),
    ],
    "road": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a new project's belt axis on its mechanics page", road_axis_mechanics),
        Step("the motion profile typed phase by phase", road_phases_typed),
        Step("the motor search of the axis", road_search),
        Step("the drive taken into the project list", road_next),
        Step("the project saved and reopened", road_saved_and_reopened),
        Step("250 kg on the belt takes a larger motor", road_heavier_axis_larger_motor),
        Step("a tonne on the belt finds no drive", road_heavy_axis_without_drive),
        Step("the page of why no drive was found", road_failure_report_read),
        Step("back from the report to the search", road_back_from_the_report),
        Step("a jerk limit raises the torque the axis requires", road_jerk_limit_raises_the_required_torque),
        Step("exit button", exit_button),
    ],
    "reports": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a new project's belt axis on its mechanics page", road_axis_mechanics),
        Step("the motion profile typed phase by phase", road_phases_typed),
        Step("the motor search of the axis", road_search),
        Step("the print preview of the drive's details", reports_details_preview),
        Step("a second axis in the project", reports_second_axis),
        Step("the print preview of the project", reports_project_preview),
        Step("exit button", exit_button),
    ],
    "linearmotor": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a new project's linear-motor axis on its mechanics page", linear_motor_axis_mechanics),
        Step("the motion profile typed phase by phase", linear_motor_phases_typed),
        Step("the linear motor search of the axis", linear_motor_search),
        Step("the chosen linear drive's details", linear_motor_details),
        Step("the linear details' force-speed diagram", linear_motor_details_picture),
        Step("a force curve unticked and ticked again", linear_motor_curve_unticked),
        Step("the linear drive's workbook downloaded", linear_motor_workbook),
        Step("back to the linear search with the choice kept", linear_motor_details_back),
        Step("the linear motor taken into the project list", linear_motor_next),
        Step("the project saved and reopened", linear_motor_saved_and_reopened),
        Step("a linear motor's quick profile to its drive's details", linear_quick_details),
        Step("exit button", exit_button),
    ],
    "details": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a new project's belt axis on its mechanics page", road_axis_mechanics),
        Step("the motion profile typed phase by phase", road_phases_typed),
        Step("the motor search of the axis", road_search),
        Step("the first drive's details", details_opened),
        Step("the drive's DC-bus lines", details_dc_bus_lines),
        Step("the speed-torque diagram", details_torque_picture),
        Step("the speed-power tab", details_power_tab),
        Step("the speed-power diagram", details_power_picture),
        Step("a curve box unticked", details_curve_unticked),
        Step("the diagram drawn again without the curve", details_curve_redrawn),
        Step("the detailed spreadsheet downloaded", details_spreadsheet),
        Step("back to the search with the same drive", details_back),
        Step("the DC-bus values in the saved project and its reopened details", details_dc_bus_saved_and_reopened),
        Step("exit button", exit_button),
    ],
    "flycut-winder": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a belt axis with the flying cut-off to its page", fc_axis_to_its_page),
        Step("the cycle of a given cut length", fc_preset_cycle),
        Step("a cut length too short for the cycle", fc_cut_length_too_short),
        Step("the shortest cut length", fc_shortest_cycle),
        Step("the given cut length again", fc_preset_cycle_again),
        Step("the motor search of the flying cut-off", fc_motor_search),
        Step("the flying cut-off saved and reopened", fc_saved_and_reopened),
        Step("a winder's winding profile", winder_profile),
        Step("the worked winder on its mechanics and winding profile", winder_worked_inputs),
        Step("the winder's S1 motor search with both roll diameters", winder_motor_search),
        Step("the winder's drive details and workbook", winder_details),
        Step("the winder's drive details printed", winder_report),
        Step("the winder's drive taken", winder_next),
        Step("exit button", exit_button),
    ],
    "roll-feed": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a roller feed with the intermittent feed to its page", rf_axis_to_its_page),
        Step("the worked feed stroke", rf_worked_feed),
        Step("the feed table and its diagram", rf_feed_table),
        Step("a speed of 0 refused", rf_zero_speed),
        Step("the roll feed saved and reopened", rf_saved_and_reopened),
        Step("the roll feed's motor search", rf_motor_search),
        Step("the roll feed's drives", rf_search_drives),
        Step("a roll-feed drive's details", rf_details),
        Step("a roll-feed drive's workbook", rf_workbook),
        Step("the roll-feed drive taken", rf_next),
        Step("a roll-feed drive's workbook in German", rf_workbook_in_german),
        Step("exit button", exit_button),
    ],
    "quick-profile": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        Step("a belt axis with the relative power-on time to its quick profile", qp_belt_axis_to_its_page),
        Step("shares that add up to 90 % keep the page", qp_shares_not_adding_up),
        Step("the motor search of the quick profile", qp_motor_search),
        Step("a linear motor's quick profile", qp_linear_motor),
        Step("exit button", exit_button),
    ],
    "kinds": [
        Step("start page", start_page),
        Step("metric default units", metric_units),
        *mechanics_kind_steps(),
        Step("exit button", exit_button),
    ],
    "direct-selection": [
        Step("start page", start_page),
        Step("choose a drive directly", direct_selection_opened),
        Step("the S1 list with a working point", s1_list_chosen),
        Step("an operating speed of 0.5 refused", s1_speed_refused),
        Step("the S1 drives at 1500 rpm", s1_search),
        Step("an S1 drive's details", s1_details),
        Step("the S1 drive's characteristic lines as CSV", s1_csv),
        Step("back to the S1 list", s1_back),
        Step("the main-spindle list with a working point", main_spindle_list_chosen),
        Step("the main-spindle drives", main_spindle_search),
        Step("a main-spindle drive's details", main_spindle_details),
        Step("the main-spindle drive's characteristic lines as CSV", main_spindle_csv),
        Step("the main-spindle drive's details printed", main_spindle_report),
        Step("back to the main-spindle list", main_spindle_back),
        Step("the chosen drive taken into the project", direct_drive_taken),
        Step("exit button", exit_button),
    ],
}


def write_result(work, text):
    with open(os.path.join(work, RESULT_FILE), "w", encoding="utf-8") as result:
        result.write(text + "\n")


# What a part changes in its copy of the program folder before the program starts.
PART_PREPARATIONS = {"server": switch_to_server_mode, "preferredtypes": as_a_new_user}


def run_walk(program_folder, work, screenshots, part=None):
    """One part in work, or without a part every part in turn, each in its own folder below work;
    the first failure ends the walk."""
    if part is None:
        for name in PARTS:
            outcome = run_part(program_folder, os.path.join(work, name), name, screenshots)
            if outcome != 0:
                return outcome
        folders = " ".join(os.path.join(work, name) for name in PARTS)
        print(f"walk: every part passed; the logs are checked by 'mekasto_walk.py log {folders}'")
        return 0
    if part not in PARTS:
        print(f"walk: no part '{part}'; the parts are {', '.join(PARTS)}", file=sys.stderr)
        return 2
    return run_part(program_folder, work, part, screenshots)


def run_part(program_folder, work, part, screenshots):
    os.makedirs(work, exist_ok=True)
    # What an earlier run left would pass for this run's evidence.
    for entry in os.listdir(work):
        if STEP_FILE.match(entry):
            os.remove(os.path.join(work, entry))
    write_result(work, "started")
    missing = find_missing_browser_parts()
    if missing:
        write_result(work, "skipped")
        print("walk: skipped, not installed: " + "; ".join(missing) + " (tools/install-deps.sh installs them)")
        return SKIPPED
    ran = pending = 0
    try:
        with MekastoProgram(program_folder, work, prepare=PART_PREPARATIONS.get(part)) as program:
            with MekastoBrowser(program, work) as browser:
                walk = Walk(browser, program)
                walk.screenshots = screenshots
                for step in PARTS[part]:
                    if step.pending:
                        print(f"pending  {step.name}: {step.pending}")
                        pending += 1
                        continue
                    started = time.monotonic()
                    with browser.step(step.name):
                        step.run(walk)
                        if screenshots:
                            browser.screenshot(f"{browser.step_number:02d}-{slug(step.name)}")
                    print(f"passed   {step.name} ({time.monotonic() - started:.1f} s)")
                    ran += 1
    except MissingBrowser as error:
        write_result(work, "skipped")
        print(f"walk: skipped, {error}")
        return SKIPPED
    except WalkFailure as failure:
        write_result(work, "failed")
        print(f"walk: failed: {failure}", file=sys.stderr)
        return 1
    except Exception:
        write_result(work, "failed")
        traceback.print_exc()
        return 1
    write_result(work, "passed")
    print(f"walk: {part}: steps passed: {ran}, pending: {pending}; the log is checked by "
          f"'mekasto_walk.py log {work}'")
    return 0


# Error lines a run is known to write, each a fault still to be mended. They are listed here, not
# hidden: the check prints them, and fails when one of them is no longer written, so that the mend
# deletes its entry and the list only shrinks. Any other error line fails the check. None today.
KNOWN_ERRORS = []


def check_log(work, known_errors=KNOWN_ERRORS):
    try:
        with open(os.path.join(work, RESULT_FILE), encoding="utf-8") as result:
            outcome = result.read().strip()
    except FileNotFoundError:
        print(f"log: no walk has run in {work}", file=sys.stderr)
        return 1
    if outcome == "skipped":
        print("log: skipped, the walk was skipped")
        return SKIPPED
    program = MekastoProgram(None, work)
    if not program.read_log():
        print(f"log: the walk ({outcome}) left no log at {program.log_path}", file=sys.stderr)
        return 1
    errors = []
    unmatched = list(known_errors)
    for line in program.error_lines():
        known = [pattern for pattern in known_errors if pattern.search(line)]
        if not known:
            errors.append(line)
            continue
        print(f"log: known error line: {line}")
        unmatched = [pattern for pattern in unmatched if pattern not in known]
    if errors:
        print(f"log: {len(errors)} error lines in {program.log_path} and the program's stderr:", file=sys.stderr)
        for line in errors:
            print(f"  {line}", file=sys.stderr)
        return 1
    if unmatched:
        print("log: these known error lines are no longer written; delete them from KNOWN_ERRORS:", file=sys.stderr)
        for pattern in unmatched:
            print(f"  {pattern.pattern}", file=sys.stderr)
        return 1
    if outcome != "passed":
        print(f"log: the walk did not pass ({outcome}); its log up to there has no error line", file=sys.stderr)
        return 1
    tolerated = f" beyond the {len(known_errors)} known ones" if known_errors else ""
    print(f"log: no error line{tolerated} in {program.log_path} ({len(program.read_log().splitlines())} lines)")
    return 0


def main(arguments):
    if len(arguments) >= 3 and arguments[0] == "walk":
        options = arguments[3:]
        part = None
        if "--part" in options:
            at = options.index("--part")
            if at + 1 == len(options):
                print(USAGE, file=sys.stderr)
                return 2
            part = options[at + 1]
            options = options[:at] + options[at + 2:]
        if set(options) <= {"--screenshots"}:
            return run_walk(arguments[1], os.path.abspath(arguments[2]), "--screenshots" in options, part)
    if len(arguments) >= 2 and arguments[0] == "log":
        # Every folder is checked, so that one run's report names all that failed.
        outcomes = [check_log(os.path.abspath(folder)) for folder in arguments[1:]]
        if any(outcome not in (0, SKIPPED) for outcome in outcomes):
            return 1
        return SKIPPED if all(outcome == SKIPPED for outcome in outcomes) else 0
    print(USAGE, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
