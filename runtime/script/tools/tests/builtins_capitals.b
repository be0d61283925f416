#mode(ecma)
// A name registered with the lower-case flag is called in lower case only.
echo Translate2("ID", "EN")
