#include "gui/pictures.h"

#include <QPainter>
#include <QWidget>

namespace kivra::gui {
namespace {

// A pedigree: a male (square) and a female (circle) parent joined by a mating line, an offspring
// below, and each individual's two alleles as bars.
class PedigreePicture : public QWidget {
  public:
    PedigreePicture() { setFixedSize(200, 130); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink(40, 60, 90), male(70, 120, 190), female(200, 90, 110), child(90, 160, 90);
        p.setPen(QPen(ink, 2));
        const QRect father(30, 14, 34, 34), mother(136, 14, 34, 34), offspring(83, 80, 34, 34);
        p.drawLine(father.center().x() + 17, father.center().y(), mother.center().x() - 17,
                   mother.center().y());
        p.drawLine(100, father.center().y(), 100, offspring.top());
        p.setBrush(male);
        p.drawRect(father);
        p.setBrush(female);
        p.drawEllipse(mother);
        p.setBrush(child);
        p.drawRoundedRect(offspring, 8, 8);
        // Alleles: the offspring takes one from each parent.
        const auto bars = [&](int x, int y, QColor a, QColor b) {
            p.setPen(Qt::NoPen);
            p.setBrush(a);
            p.drawRect(x, y, 6, 26);
            p.setBrush(b);
            p.drawRect(x + 9, y, 6, 26);
        };
        bars(father.left() - 22, father.top() + 4, male.darker(130), male.lighter(130));
        bars(mother.right() + 7, mother.top() + 4, female.darker(130), female.lighter(130));
        bars(offspring.right() + 7, offspring.top() + 4, male.darker(130), female.lighter(130));
    }
};

}  // namespace

QWidget* makePicture(const std::string& name) {
    if (name == "pedigree") return new PedigreePicture;
    auto* empty = new QWidget;
    empty->setFixedSize(200, 130);
    return empty;
}

}  // namespace kivra::gui
