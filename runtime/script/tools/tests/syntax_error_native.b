// Native mode, error messages off: the syntax error on line 3 is counted only; the tree runs,
// the statement in error yields nothing.
{
  echo "ran "
  x = 1 +* 2
  echo "end"
}
