#mode(ecma)
// Run by other cases through scriptexec: its value is three times its argument.
function main(n) { return n * 3 }
