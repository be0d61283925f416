#mode(ecma)
x = 1
y = 2 /* never closed
echo "never"
