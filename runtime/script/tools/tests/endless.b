#mode(ecma)
while (true) { x = 1; }
