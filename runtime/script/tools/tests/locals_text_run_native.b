// Native mode: a text run inside a call makes and changes the call's locals, which the names of
// the call read afterwards; the next call starts without them.
made(a) { eval("var z = a + 1;"); return z }
changed(a) { var x = a; eval("x = x * 10; w = 3"); return x + w }
gone(a) { if (a > 0) { eval("var y = a;") } return y }
// The run declares a loop's accumulator and counter anew between the loop's stores into them.
looped() { var s = 0; for (var i = 0; i < 4; i++) { if (i == 2) { eval("var s = 100; var i = 3") } s = s + i } return s ~ i }
// The locals a call declares first, with constants, are in place from its start; the run adds
// one beside them and changes them.
leading(a) { var s = 1; var t; eval("var w = a + s; s = 10; t = t + 2"); return s + w + t }
{
  echo made(1), " ", made(5), " ", changed(2), " ", changed(3), " ", gone(3) + gone(0), " ", looped(), " ", looped(), " ", leading(1), " ", leading(2)
}
