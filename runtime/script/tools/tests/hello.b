#mode(ecma)
function twice(n) { return n * 2 }
x = twice(21)
echo "hello ", x
