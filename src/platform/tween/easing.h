#pragma once

namespace md {

// An easing maps linear progress 0..1 to eased progress (0 -> 0, 1 -> 1).
using Easing = double (*)(double);

namespace ease {

double linear(double t);
double quadIn(double t);
double quadOut(double t);
double quadInOut(double t);
double cubicIn(double t);
double cubicOut(double t);
double cubicInOut(double t);
double quartIn(double t);
double quartOut(double t);
double quartInOut(double t);
double quintIn(double t);
double quintOut(double t);
double quintInOut(double t);
double bounceIn(double t);
double bounceOut(double t);
double bounceInOut(double t);
double elasticIn(double t);
double elasticOut(double t);
double elasticInOut(double t);
double backIn(double t);
double backOut(double t);
double backInOut(double t);

}  // namespace ease
}  // namespace md
