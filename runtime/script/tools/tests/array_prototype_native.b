// An array literal has the Array prototype in native mode too; object literals have none.
{
  Array.prototype.second = function() { return this[1] }
  a = [1, 2, 3]
  echo a.second(), " ", [4, 5].second()
}
