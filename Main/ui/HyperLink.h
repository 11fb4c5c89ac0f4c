// A clickable web address: blue until opened, purple after, red while the mouse is over it,
// underlined while hovered. Only http and https addresses are opened; a failure beeps and says
// why.
#pragma once

#include <QLabel>

#include <string>

class CHyperLink : public QLabel {
public:
    explicit CHyperLink(QWidget* parent = nullptr);
    // The address opened by a click; the text shown is the address without "http://".
    void SetTarget(const std::string& target);
    const std::string& Target() const { return m_target; }
    bool Visited() const { return m_bVisited; }
    // What a click does; true when the address was handed to the browser.
    bool Open();

    // The message for a failed opening.
    static QString FailureText(long result);

protected:
    void mousePressEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void Restyle();
    std::string m_target;
    bool m_bVisited = false;
    bool m_bHover = false;
};
