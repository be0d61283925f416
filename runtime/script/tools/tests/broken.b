#mode(ecma)
x = 1
y = @
echo "never"
