#mode(ecma)
// A start beyond the end of the text is the string class's range error: the script ends.
echo strerase("abc", 5, 1)
echo "never"
