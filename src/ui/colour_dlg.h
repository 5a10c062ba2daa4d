#pragma once
// Dialog 134, "QVR Colour Preferences": edits a copy of the window's colour scheme, one of its
// nine components at a time, with three sliders on either its foreground or its background.
#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QSlider>
#include <QTextEdit>
#include <array>
#include <optional>
#include <utility>

#include "model/colour_scheme.h"

namespace qvr {

class CColourDlg : public QDialog {
    Q_OBJECT

public:
    explicit CColourDlg(const ColourScheme& scheme, QWidget* parent = nullptr);

    // The dialog's copy, with the component being edited stored at OK.
    const ColourScheme& scheme() const { return scheme_; }

    void accept() override;

private:
    enum class Side { background = 0, foreground = 1 };

    void buildControls();
    void buildComponentChoice();
    void buildButtons();

    Rgb& selected() { return side_ == Side::foreground ? foreground_ : background_; }
    void storeCurrent();
    void loadComponent(ColourComponent component);
    void refresh();
    void showValue(int channel, int value);
    void recolourPreview();

    void onSlider(int channel, int position);
    void onComponent(ColourComponent component);
    void onSide();
    void onAllAsCurrent();
    void onInvert();
    void onCopy();
    void onPaste();
    void onBrightness(int step);

    ColourScheme scheme_;
    ColourComponent component_ = ColourComponent::GamesList;
    Rgb foreground_;
    Rgb background_;
    Side side_ = Side::background;
    std::optional<std::pair<Rgb, Rgb>> clipboard_;  // foreground, background

    QTextEdit* preview_ = nullptr;
    std::array<QSlider*, 3> sliders_{};
    std::array<QLabel*, 3> values_{};
    QButtonGroup* sides_ = nullptr;
    QButtonGroup* components_ = nullptr;
};

}  // namespace qvr
