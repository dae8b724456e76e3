/*
 * Makes room for a wrapped text on the info line. show records the form's places before it moves
 * anything, and clear puts those places back.
 */
#include "StepText.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace engine {

StepText::StepText(QWidget* window, QLabel* lblInf, QList<QWidget*> below)
    : window_(window), lblInf_(lblInf), below_(std::move(below))
{
}

void StepText::show(const QString& text)
{
    // Undoes a text still shown; otherwise its shifted places would be recorded as the form's own
    // and the window would grow with each text.
    clear();
    info_ = lblInf_->geometry();
    windowSize_ = window_->size();
    belowPlaces_.clear();
    for (QWidget* w : below_)
        belowPlaces_ << w->geometry();

    lblInf_->setWordWrap(true);
    lblInf_->setText(text);
    // A text of one line keeps the form's line as it is.
    const bool oneLine = lblInf_->fontMetrics().horizontalAdvance(text) <= info_.width();
    const int needs = oneLine ? info_.height() : std::max(info_.height(), lblInf_->heightForWidth(info_.width()));
    const int more = needs - info_.height();
    lblInf_->setGeometry(info_.x(), info_.y(), info_.width(), needs);
    for (qsizetype i = 0; i < below_.size(); ++i)
        below_.at(i)->move(belowPlaces_.at(i).topLeft() + QPoint(0, more));
    window_->setFixedSize(windowSize_.width(), windowSize_.height() + more);
    shown_ = true;
}

void StepText::clear()
{
    if (!shown_)
        return;
    shown_ = false;
    lblInf_->setWordWrap(false);
    lblInf_->clear();
    lblInf_->setGeometry(info_);
    for (qsizetype i = 0; i < below_.size(); ++i)
        below_.at(i)->setGeometry(belowPlaces_.at(i));
    window_->setFixedSize(windowSize_);
}

}  // namespace engine
