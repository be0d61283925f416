#mode(ecma)
// The step of a to-loop is added as it is; its sign decides the direction.
s = ""
for i = 0 to 1 step 0.5 { s = s + i + " " }
for i = 1 to 0 step -0.25 { s = s + i + " " }
for i = 5 to 1 step -2 { s = s + i + " " }
for i = 0 to 1 step -0.5 { s = s + "never" }
echo s
