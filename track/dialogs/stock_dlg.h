#pragma once
// "Stock": the pieces of one article in stock (0 to 30000) and its price per piece, opened at a
// given screen position below the list row it belongs to. Only an OK button; the caller applies
// the values when they changed.

#include <QDialog>
#include <QPoint>

class QLineEdit;
class QSpinBox;

struct StockValues {
    int count = 0;
    float price = 0.0f;
};

class CStockDlg : public QDialog {
public:
    static constexpr int kMaxCount = 30000;

    CStockDlg(const StockValues& values, QPoint position, QWidget* parent = nullptr);

    QSpinBox* CountSpin() const { return m_count; }
    QLineEdit* PriceEdit() const { return m_price; }
    // Reads the controls: false, with the reason shown, when the price is no number or the count
    // is out of range; the dialog then stays open.
    bool TakeValues();
    StockValues Values() const { return m_values; }
    // "%.2f" in the user's notation.
    static QString PriceText(float price);

    void accept() override;

private:
    StockValues m_values;
    QSpinBox* m_count = nullptr;
    QLineEdit* m_price = nullptr;
};
