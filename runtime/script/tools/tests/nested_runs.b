#mode(ecma)
// Every form of a nested run returns its value from inside the running script.
function twice(n) { return n * 2 }
a = eval("1 + 2")
b = stringExecute("x")
c = scriptexec("nested_child", 5)
d = functionexec("twice", 21)
e = eval("eval(\"2 * 3\")")
echo a, " ", b, " ", c, " ", d, " ", e
