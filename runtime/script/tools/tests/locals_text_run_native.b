// Native mode: a text run inside a call makes and changes the call's locals, which the names of
// the call read afterwards; the next call starts without them.
made(a) { eval("var z = a + 1;"); return z }
changed(a) { var x = a; eval("x = x * 10; w = 3"); return x + w }
gone(a) { if (a > 0) { eval("var y = a;") } return y }
{
  echo made(1), " ", made(5), " ", changed(2), " ", changed(3), " ", gone(3) + gone(0)
}
