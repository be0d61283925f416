#mode(ecma)
// Lasts longer than orbisk keeps its log in memory.
echo "before "
sleep(1000)
echo "after"
