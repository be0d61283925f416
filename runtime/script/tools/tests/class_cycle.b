#mode(ecma)
// Two classes that name each other as base.
class A : B { var a = 1; }
class B : A { var b = 2; }
x = new A()
echo "never"
