/*
 * Supplies the windows' font and turns designed pixel lengths into real ones by the ratio of that
 * font's measured height to its designed height.
 */
#include "ui/qt/window_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <cmath>

namespace tallyfix {
namespace {

const QString kDesignedFamily = QStringLiteral("ＭＳ Ｐゴシック");
constexpr int kDesignedTextHeight = 12;

}  // namespace

QFont WindowFont() {
  static const bool substituted = [] {
    if (!QFontDatabase::hasFamily(kDesignedFamily)) {
      QFont::insertSubstitution(kDesignedFamily, QStringLiteral("IPAPGothic"));
    }
    return true;
  }();
  (void)substituted;
  QFont font(kDesignedFamily);
  font.setPixelSize(kDesignedTextHeight);
  return font;
}

double WindowScale() {
  // Measured once, on the first call, which needs a running QGuiApplication.
  static const double scale =
      static_cast<double>(QFontMetrics(WindowFont()).height()) / kDesignedTextHeight;
  return scale;
}

int Scaled(int pixels) { return static_cast<int>(std::lround(pixels * WindowScale())); }

QRect ScaledRect(int left, int top, int width, int height) {
  // Each number is rounded by itself: at scale 1.25, left 10 and width 10 both become 13, so the
  // right edge is 26, not 25.
  return QRect(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
}

}  // namespace tallyfix
