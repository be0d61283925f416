#mode(ecma)
// The digits asked for, past any small buffer.
f = (0.5).toFixed(600)
e = (1.5).toExponential(700)
p = (0.1).toPrecision(1100)
echo f.length, " ", f.substr(0, 4), " ", e.length, " ", p
