#mode(ecma)
// The number built-ins, one line per group of cases.
echo "round: ", round(2.5), " ", round(-2.5), " ", round(0.5), " ", round(-0.5), " ", round(2.4999), " ", round(-7), " ", 1 / round(-0.4) < 0, "\n"
echo "angles: ", rad(720), " ", round(rad(-30) * 10000), " ", round(rad(725) * 10000), " ", round(deg(7) * 100), " ", round(deg(-1) * 10000), " ", round(sindeg(390) * 1000), " ", round(cosdeg(-60) * 1000), " ", round(tandeg(45) * 1000), "\n"
echo "inverse: ", round(asindeg(1)), " ", round(acosdeg(0.5)), " ", round(atandeg(1)), " ", round(asin(1) * 1000), " ", round(atan(1) * 4000), "\n"
echo "extremes: ", min() == 1.7976931348623157e308, " ", max() == -1.7976931348623157e308, " ", min(3, -2, 7), " ", max(3, -2, 7), " ", min("4", 9), "\n"
echo "powers: ", round(root(27, 3) * 1000000), " ", root(8, 0) > 1.7976931348623157e308, " ", pow(2, 10), " ", sqrt(16), " ", round(ln(2.718281828459045) * 1000), " ", log(1000), " ", abs(-4.5), " ", floor(-1.5), " ", ceil(-1.5), "\n"
echo "views: ", int("12abc"), " ", int(7.9), " ", int(-7.9), " ", double("2.5"), " ", double("x"), "\n"
echo "random: ", rand(), " ", rand(), " ", random() >= 0, random() <= 1, "\n"
echo "urldecode: [", urldecode("a+b%41"), "] [", urldecode("100%"), "] [", urldecode("%4"), "] [", urldecode("%zz%2f"), "] [", urldecode("%C3%A4+%2B"), "]\n"
