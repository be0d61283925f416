#mode(ecma)
// The system, bit, unit and text built-ins that need no host.
echo "version: ", getVersion(), " ", getBuild(), "\n"
echo "isbitset: ", isbitset(-1, 32), isbitset(1, 32), isbitset(5, 1), isbitset(5, 2), isbitset(-5, 3), isbitset(-5, 1), isbitset(1073741824, 31), isbitset(6, 0), isbitset(6, 33), "\n"
echo "isbitmask: ", isbitmask(6, 2), isbitmask(4, 6), isbitmask(-1, -1), isbitmask(0, 0), "\n"
echo "CompareFileTime: ", CompareFileTime("/", "LAST_WRITE_TIME", "/", "LAST_WRITE_TIME"), " ", CompareFileTime("/", "last_write_time", "/", "LAST_WRITE_TIME"), " ", CompareFileTime("/", "CREATION_TIME", "no-such-file.txt", "CREATION_TIME"), " ", CompareFileTime("/", "LAST_ACCESS_TIME", "/", "LAST_ACCESS_TIME"), "\n"
echo "HtmlToAscii: ", HtmlToAscii("&amp;#x24;A&amp;#x7e;&amp;lt;&#x24;&amp;#x24"), "\n"
echo "units: ", changeunitsystem(""), " ", changeunitsystem("SI"), " ", getstring("QNCURRENTMEASUREMENTSYSTEM", ""), " ", changeunitsystem("SI"), "\n"
echo "language: ", changelanguage(""), " ", changelanguage("de"), " ", getstring("QNCURRENTLANGUAGE", ""), "\n"
echo "texts: ", TranslateEx("T1"), " ", translateEx("T2"), " ", translateEx("T2", false), " ", translateAttribute("T3"), " ", translateValue("A", "V"), " ", replaceGuiMetaVars("{{DICT:X}}"), "\n"
echo "desktop: ", getMainWnd(), " [", dirdialog("Pick", "/tmp"), "] ", ServerMessageBox("hello", 0), " ", beep(440, 10), "\n"
echo "drive: ", IsDriveRemovable(""), IsDriveRemovable("\\\\server\\share"), IsDriveRemovable("/"), "\n"
echo "timers: ", setTimer(100), " ", killTimer(987654), "\n"
