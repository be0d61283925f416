// Native mode: the registered value method of the value at the end of a member path.
{
  o = {name: "Motor", size: {kw: 2.5}, sub: {toUpperCase: function() { return "own" }}}
  echo o.name.length(), " ", o.size.kw.toFixed(2), " ", o.name.toUpperCase(), " ", o.sub.toUpperCase()
}
