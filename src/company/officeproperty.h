#pragma once
// A property value of the office suite's automation (com.sun.star.beans.
// PropertyValue): a name with a value, the form in which load options such as
// "ReadOnly", "Password" and "Hidden" are handed to it.
#include <QString>
#include <QVariant>

struct OfficePropertyValue {
    QString Name;
    QVariant Value;
};

inline OfficePropertyValue MakeOfficeProperty(const QString& name, const QVariant& value)
{
    return OfficePropertyValue{name, value};
}
