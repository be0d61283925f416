#mode(ecma)
echo("before\n")
nope(1)
echo "after"
