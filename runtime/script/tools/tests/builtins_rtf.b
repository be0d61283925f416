#mode(ecma)
// The RTF document built-ins, one line per case.
rtfsetdoc("c", "{\\'e4 \\'80}"); rtfcharcodetounicode("c");
echo "charcodes: ", rtfgetdoc("c"), "\n"
echo "utf8tortf: ", utf8tortf("ä"), utf8tortf("😀"), "\n"
rtfsetdoc("t", "{T}"); rtfsetdoc("s", "{\\rtf1\\pard\\plain S}"); rtfappend("t", "s", 2);
echo "append 2: ", replace(rtfgetdoc("t"), "\r\n", "|"), "\n"
rtfsetdoc("t", "{T}"); rtfappend("t", "s", 0);
echo "append 0: ", replace(rtfgetdoc("t"), "\r\n", "|"), "\n"
rtfsetdoc("r", "a $*$ b"); rtfsetdoc("r", "$*$ second");
echo "markers: ", rtfgetdoc("r"), "|", rtfgetdoc("unknown"), "|"
