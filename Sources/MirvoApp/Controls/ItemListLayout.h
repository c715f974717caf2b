#pragma once

// The bookkeeping every hand-written layout of the pages shares: its items kept in order and owned, so a
// layout only says where they go.

#include <QLayout>
#include <QList>

class ItemListLayout : public QLayout {
public:
    explicit ItemListLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    ~ItemListLayout() override {
        qDeleteAll(items_);
        items_.clear();
    }

    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
    }

protected:
    QList<QLayoutItem*> items_;
};
