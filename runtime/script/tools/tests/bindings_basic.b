#mode(ecma)
// Error, Array and Object fill the new object from the constructor arguments.
function show(v) { return typeof(v) == "string" ? "'" + v + "'" : "" + v }
e = new Error(); echo "Error() ", show(e.message), " ", e.name, "\n"
t = new TypeError("x"); echo "TypeError(x) ", show(t.message), " ", t.name, " ", t instanceof Error, "\n"
f = new Error(5); echo "Error(5) ", show(f.message), "\n"
a = new Array(3); echo "Array(3) ", a.length(), " ", typeof(a[2]), "\n"
b = new Array("3"); echo "Array('3') ", b.length(), " ", show(b[0]), "\n"
echo "Array(0) Array(-2) ", new Array(0).length(), " ", new Array(-2).length(), "\n"
g = new Array(2.7); echo "Array(2.7) ", g.length(), "\n"
h = new Array(1, 2); echo "Array(1, 2) ", h[0], " ", h[1], " ", h.length(), "\n"
first = 4; second = "two"
o = new Object(first, second); echo "Object(first, second) ", o.first, " ", show(o.second), "\n"
try { nosuchfunction() } catch (err) { echo "caught ", err.name, "\n" }
