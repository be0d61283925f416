// CfgJsonTexts.h - the fixed texts of the JSON grid.
//
// Private to the configurator. The texts J1 to J49, in their order, from which the JSON grid
// writes its table: many are fragments that open a member or continue a member list, so their
// exact form matters. "%s", "%d" and "%ld" are filled in order (CfgFill).
#pragma once

#include <iterator>

// Index 0 is unused.
inline constexpr const char* kCfgJsonTexts[] = {
    "",
    "{\"ctrltype\":\"table\",\"id\":\"%s\",\"style\":\"%s\",\"value\":\"%s\",\"selectionModel\":\"row\"",
    ",\"columnModel\":\"",
    ",\"rows\":[",
    "{\"id\":\"%s\",\"agroup\":\"%s\"%s,\"qnanchor\":\"\",\"qntabindex\":\"\",\"cells\":[",
    "{\"id\":\"%s_%d\",\"agroup\":\"%s\",\"instantiated\":\"%s\",\"visited\":\"%s\",\"complete\":\"%s\"%s,"
    "\"qnanchor\":\"\",\"qntabindex\":\"\",\"cells\":[",
    "{\"style\":\"CFG_CELL\",\"content\":\"&nbsp;\"}",
    "},{",
    "{\"id\":\"%s\",\"style\":\"%s\",\"content\":\"%s\"}",
    "{\"style\":\"CFG_EDITOK\",\"content\":{\"ctrltype\":\"img\",\"src\":\"/QNImage/StateOK.gif\"}}",
    "{\"style\":\"CFG_EDITOK\",\"content\":\"&nbsp;\"}",
    "{\"id\":\"%s\",\"style\":\"CFG_MARKER\",\"content\":{\"ctrltype\":\"img\",\"id\":\"MARKER\",\"src\":\"/"
    "QNImage/"
    "marker.gif\"}}",
    "{\"id\":\"%s\",\"style\":\"CFG_MARKER\",\"content\":{\"ctrltype\":\"img\",\"src\":\"/QNImage/"
    "Complete.gif\"}}",
    "{\"id\":\"%s\",\"style\":\"CFG_MARKER\"}",
    "{\"id\":\"%s\",\"style\":\"CFG_HIDDENMARKER\"}",
    "{\"id\":\"%s\",\"style\":\"CFG_INFO\",\"content\":{\"ctrltype\":\"img\",\"id\":\"INFO_%s\",\"style\":"
    "\"CFG_INFO_"
    "IMG\",\"src\":\"/QNImage/info_cfg.gif\",\"doc\":\"%s\"}}",
    "{\"id\":\"%s\",\"style\":\"CFG_INFO\",\"content\":\"&nbsp;\"}",
    "{\"id\":\"%s\",\"style\":\"%s\",\"content\":\"%s\",\"tooltip\":\"%s\"}",
    "{\"style\":\"CFG_CELL\",\"colspan\":3,\"content\":[",
    "{\"ctrltype\":\"button\",\"id\":\"%s\",\"attrid\":\"%s\",\"text\":\"%s\",\"value\":\"%d\",\"cfgaction\":"
    "\"%s\"%s,"
    "\"style\":\"CFG_BUTTON\"}",
    ",\"tooltip\":\"%s\"",
    "{\"style\":\"CFG_INCOGNITO\",\"content\":\"&nbsp;\"}",
    "{\"id\":\"%s\",\"style\":\"CFG_TEXT\",\"colspan\":\"1\",\"content\":\"%s\"}",
    "{\"id\":\"%s\",\"style\":\"CFG_TEXT\",\"colspan\":\"5\",\"content\":\"",
    "{\"id\":\"%s\",\"style\":\"CFG_CELL\",\"colspan\":\"1\",\"content\":",
    "{\"ctrltype\":\"input\",\"datatype\":\"%s\",\"id\":\"%s\",\"attrid\":\"%s\",\"style\":\"CFG_EDIT_"
    "DISABLED\","
    "\"value\":\"%s\"%s,\"disabled\":true}",
    "{\"ctrltype\":\"input\",\"datatype\":\"%s\",\"id\":\"%s\",\"attrid\":\"%s\",\"style\":\"CFG_EDIT\","
    "\"value\":\"%s\"%"
    "s%s}",
    "\"Lb\":{\"dVal\":%s,\"bIncl\":%s,\"strMsg\":\"%s\"},\"Ub\":{\"dVal\":%s,\"bIncl\":%s,\"strMsg\":\"%s\"}",
    "{\"id\":\"%s\",\"style\":\"CFG_CELL\",\"content\":[",
    "{\"ctrltype\":\"input\",\"type\":\"radio\",\"id\":\"%s\",\"name\":\"%s\",\"attrid\":\"%s\",\"value\":\"%"
    "s\","
    "\"text\":\"%s\",\"ri\":\"%ld\"%s,\"style\":\"CFG_RADIOBUTTON\",\"labelstyle\":\"%s\",\"paddingleft\":"
    "\"10\","
    "\"labelAlign\":\"right\",\"disabled\":true}",
    "{\"ctrltype\":\"input\",\"type\":\"radio\",\"id\":\"%s\",\"name\":\"%s\",\"attrid\":\"%s\",\"value\":\"%"
    "s\","
    "\"text\":\"%s\",\"ri\":\"%ld\"%s,\"style\":\"CFG_RADIOBUTTON\",\"labelstyle\":\"CFG_RADIOBUTTON_LABEL\","
    "\"paddingleft\":\"10\",\"labelAlign\":\"right\"%s%s}",
    "{\"ctrltype\":\"input\",\"type\":\"checkbox\",\"id\":\"%s\",\"attrid\":\"%s\",\"value\":\"%s\",\"text\":"
    "\"%s\","
    "\"ri\":\"%ld\",\"style\":\"CFG_CHECK\",\"labelstyle\":\"CFG_CHECK_LABEL\"%s,\"labelAlign\":\"right\"%s%"
    "s}",
    "{\"ctrltype\":\"input\",\"type\":\"checkbox\",\"id\":\"%s\",\"attrid\":\"%s\",\"value\":\"%s\",\"text\":"
    "\"%s\","
    "\"ri\":\"%ld\",\"style\":\"CFG_CHECK\",\"labelstyle\":\"%s\"%s,\"labelAlign\":\"right\",\"disabled\":"
    "true}",
    ",\"checked\":true",
    ",\"qty\":\"",
    "{\"id\":\"%s\",\"style\":\"CFG_CELL\",\"content\":",
    "{\"ctrltype\":\"select\",\"id\":\"%s\",\"attrid\":\"%s\",\"style\":\"CFG_COMBO_DISABLED\",\"value\":\"%"
    "s\","
    "\"disabled\":true,\"options\":[",
    "{\"ctrltype\":\"select\",\"id\":\"%s\",\"attrid\":\"%s\",\"style\":\"CFG_COMBO\",\"value\":\"%s\","
    "\"options\":[",
    "{\"value\":\"\",\"text\":\"\"},",
    ",\"disabled\":true,\"style\":\"CFG_COMBO_OPTION_DISABLED\"",
    ",\"disabled\":true,\"style\":\"CFG_COMBO_OPTION_INVALID\"",
    "{\"value\":\"%s\",\"text\":\"%s\",\"ri\":\"%ld\"%s%s}",
    "{\"value\":\"%s\",\"text\":\"%s\",\"ri\":\"%ld\"%s}",
    "{\"ctrltype\":\"select\",\"type\":\"ext\",\"id\":\"%s\",\"attrid\":\"%s\",\"style\":\"CFG_COMBO_"
    "DISABLED\","
    "\"value\":\"%s\",\"displaycol\":2,\"disabled\":true,\"options\":[",
    "{\"ctrltype\":\"select\",\"type\":\"ext\",\"id\":\"%s\",\"attrid\":\"%s\",\"style\":\"CFG_COMBO\","
    "\"value\":\"%s\","
    "\"droppedheight\":\"400\",\"displaycol\":2,\"options\":[",
    "{\"value\":\"\",\"text\":[\"\",\"\"]},",
    ",\"disabled\":true",
    "{\"value\":\"%s\"%s,\"text\":[\"<img src='%s'/>\",\"%s\"],\"ri\":\"%ld\"%s}",
    ",\"flags\":{",
    ",\"img\":\"",
};
// 49 texts and the unused entry 0 make 50. Adjacent literals join into one element, so J5 is a
// single text over two source lines, and J26 even has a "%s" split between two literals. A comma
// lost between two texts would merge them and shift every later index by one; the count then drops
// to 49 and the build stops here. The check sees only the count: two swapped texts, or a
// conversion added to or removed from a text, still compile, and CfgFill would then put the
// caller's texts in the wrong places.
static_assert(std::size(kCfgJsonTexts) == 50, "the texts J1 to J49");
