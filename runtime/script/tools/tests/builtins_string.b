#mode(ecma)
// The string built-ins, one line per group of cases.
echo "substr: ", substr("abcdef", 2, 4), "|", substr("abcdef", 3, 3), "|", substr("abcdef", 5, 99), "|", substr("abcdef", 4, 3), substr("abcdef", 0, 2), substr("abcdef", 9, 12), "\n"
echo "mid: ", mid("abcdef", 2, 3), "|", mid("abcdef", 7, 1), "|", mid("abcdef", 0, 2), "|", mid("abcdef", 3, -1), "|", mid("abcdef", 5, 9), "\n"
echo "left, right: ", left("abc", 10), "|", left("abc", -1), "|", right("abcdef", 2), "|", left("abcdef", 2.9), "|", right("abc", -2), "\n"
echo "find: ", find("abcabc", "bc"), " ", rfind("abcabc", "bc"), " ", find("abcabc", "x"), " ", rfind("abcabc", "x"), " ", find("abc", ""), " ", rfind("abc", ""), "\n"
echo "findex: ", findex("abcabc", "bc", 3, 1), " ", findex("abcabc", "bc", 4, -1), " ", findex("abcabc", "bc", 0, 1), " ", findex("abcabc", "bc", 0, -1), "\n"
echo "findlastof: ", findlastof("a-b_c", "-_"), " ", findlastof("a-b_c", "-_", 2), " ", findlastof("abc", "x"), "\n"
echo "substrcount: ", substrcount("aaaa", "aa"), " ", substrcount("abc", ""), " ", substrcount("abcabc", "bc"), "\n"
echo "trim: ", trimleft("xxabc", "x"), "|", trimleft("ababc", "ab"), "|", trimright("ab  ", ""), "|", trimleft(" \t x ", ""), "|", trimright("abcbc", "bc"), "|\n"
echo "case, replace: ", tolower("AbC"), toupper("aBc"), "|", replace("a.b.c", ".", "--"), "|", replace("abc", "", "x"), "|", replace("aaa", "aa", "b"), "\n"
n = split("key=value", k, v, "=")
echo "split: ", n, k, "/", v, "|"
n = split("key=", k, v, "=")
echo n, k, "/", v, "|"
n = split("plain", k, v, "=")
echo n, k, "/", v, "\n"
echo "sprintf: ", sprintf("%d items, %.2f kg", 3, 2.5), "|", sprintf("%d%% of %d", 5, 7), "|", sprintf("%d and %d", 1), "|", sprintf("%s-%5.1f-%x", "a", 3.14159, 255), "|", sprintf("100%%"), "\n"
echo "formatstring: ", formatstring(3.14159, "%.2f"), "|", formatstring(3.14159, "%8.2f"), "|", formatstring("v", "[%s]"), "|", formatstring("v", "none"), "\n"
echo "formatiertezahl: ", formatiertezahl(1234567.891, 2, 1, ",", ".", 0, 0), "|", formatiertezahl(0, 2, 1, ",", ".", 1, 0), "|", formatiertezahl(-2.5, 3, 0, ".", "", 0, 1), "\n"
t = ""
for (i = 0; i < 1536; i++) t = t + "x"
b = base64encode(t)
echo "base64: ", base64encode("hello"), "|", base64decode("aGVs\nbG8="), "|", strlen(b), " ", find(b, "\n"), " ", rfind(b, "\n"), "|", base64decode("QUIAQ0Q="), "\n"
echo "encodings: ", strlen(ansi2utf8(chr(233))), strlen(utf8toansi(ansi2utf8(chr(233)))), strlen(checkutf8(chr(233))), checkutf8("ok"), " ", chr(65), strlen(chr(256)), chr(-1) == utf8toansi(ansi2utf8(chr(255))), "\n"
echo "lengths: ", strlen("12345"), " ", strlenutf8(ansi2utf8(chr(233)) + "a"), "\n"
echo "compare: ", comparenocase("WORD", "word"), comparenocase("a", "B") < 0, collatenocaseutf8("ABC", "abc"), "\n"
echo "regex: ", Match("^[0-9]+$", "1234"), Match("^[0-9]+$", "12a"), " ", MatchAt("b+", "abba", 0), " ", MatchBehind("b+", "abba", 0), " ", MatchAt("b+", "abba", 4), " ", MatchAt("b+", "abba", -1), " ", Match("(", "x"), " ", MatchAt("(", "x", 0), " ", MatchBehind("(", "x", 0), "\n"
echo "texts: ", translate("TXT_HELLO"), "|", translate2("TXT_HELLO", "DE"), "|", transformchars("<b>$</b><x>"), "\n"
echo "setlocale: [", setlocale(), "] [", setlocale("C", 4), "] [", setlocale("no_such_locale", 4), "] [", setlocale("", 9), "]\n"
echo "strerase: ", strerase("abcdef", 2, 3), "|", strerase("abc", 4, 1), "|", strerase("abcdef", 3, 99), "\n"
