// Native mode: "length" after a method's result is the length of that result.
{
  s = "a,b,c"
  echo s.split(",").length, " ", s.substr(1, 3).length
}
