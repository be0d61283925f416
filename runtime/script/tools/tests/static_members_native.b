// Static members live on the class value; native instances copy only the other members.
class C { static var count = 3; var own = 1; static function twice(n) { return n * 2 } }
{
  x = new C()
  C.count = 7
  echo C.count, " ", C.twice(4), " ", x.own, " ", objectmemberexist(C, "count"), objectmemberexist(x, "count")
}
