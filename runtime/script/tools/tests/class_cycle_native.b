// A longer cycle of bases, in native mode.
class A : C { var a = 1; }
class B : A { var b = 2; }
class C : B { var c = 3; }
{
  x = new B()
  echo "never"
}
