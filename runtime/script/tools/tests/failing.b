#mode(ecma)
echo "before"
nope(1)
echo "after"
