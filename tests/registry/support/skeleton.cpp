#include "support/skeleton.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>

#include "settings/xsd_validation.h"

namespace registry_testing {

RegistryXsdHome::RegistryXsdHome() {
    linked_ = QFileInfo(testing_support::RegistryXsdDir()).isDir() &&
              QFile::link(testing_support::RegistryXsdDir(), home_.file(QStringLiteral("XSD")));
}

bool XmllintValid(const QString& schemaPath, const QString& file, QString* reason) {
    QProcess p;
    p.start(QStringLiteral("xmllint"),
            {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"), schemaPath, file});
    p.waitForFinished(120000);
    if (reason) *reason = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

Skeleton::Skeleton(const QString& name) : name_(name) {
    const QString path = testing_support::SourceDir() + QStringLiteral("/tests/registry/fixtures/skeleton-") + name +
                         QStringLiteral(".xml");
    EXPECT_TRUE(doc_.load(path)) << path.toStdString() << ": " << doc_.errorText().toStdString();
}

platform::XmlNode Skeleton::Node(const QString& path) const {
    return path.isEmpty() ? root() : root().selectSingleNode(path);
}

void Skeleton::Write(const QString& placeholder, const std::function<void(const XmlNode&)>& writer) {
    const XmlNode node = Node(placeholder);
    if (node.isNull()) {
        ADD_FAILURE() << "skeleton-" << name_.toStdString() << " has no " << placeholder.toStdString();
        return;
    }
    XmlNode parent = node.parent();
    QList<XmlNode> taken;
    for (XmlNode n = node; !n.isNull(); n = n.nextSibling()) taken.append(n);
    for (const XmlNode& n : taken) parent.removeChild(n);
    writer(parent);
    // The placeholder itself stays out: the writer wrote its element anew.
    for (qsizetype i = 1; i < taken.size(); ++i) parent.appendChild(taken[i]);
}

void Skeleton::WriteInto(const QString& path, const std::function<void(const XmlNode&)>& writer) {
    const XmlNode node = Node(path);
    if (node.isNull()) {
        ADD_FAILURE() << "skeleton-" << name_.toStdString() << " has no " << path.toStdString();
        return;
    }
    writer(node);
}

bool Skeleton::Valid(const QString& schema, QString* reason) {
    static int counter = 0;
    const QString file = out_.filePath(QStringLiteral("%1-%2.xml").arg(name_).arg(++counter));
    if (!doc_.save(file)) {
        ADD_FAILURE() << "cannot save " << file.toStdString();
        return false;
    }
    QString message;
    const bool lint = XmllintValid(testing_support::RegistryXsdDir() + u'/' + schema, file, &message);
    if (reason) *reason = message;
    // The program's validator reads the schema tree of the program folder.
    RegistryXsdHome home;
    if (!home.linked()) {
        ADD_FAILURE() << "data/XSD cannot be linked";
        return lint;
    }
    const tavXSD::SchemaVerdict verdict = tavXSD::ValidateFile(file, schema);
    EXPECT_EQ(verdict.valid, lint) << "xmllint: " << message.toStdString()
                                   << "\nprogram: " << verdict.reason.toStdString();
    return lint;
}

bool FileValid(const QString& file, const QString& schema, QString* reason) {
    const bool lint = XmllintValid(testing_support::RegistryXsdDir() + u'/' + schema, file, reason);
    const tavXSD::SchemaVerdict verdict = tavXSD::ValidateFile(file, schema);
    EXPECT_EQ(verdict.valid, lint) << file.toStdString() << "\nprogram: " << verdict.reason.toStdString();
    return lint;
}

QString Skeleton::Value(const QString& path) const {
    const XmlNode node = Node(path);
    return node.isNull() ? QString() : node.text();
}

int Skeleton::Count(const QString& path) const { return static_cast<int>(root().selectNodes(path).size()); }

}  // namespace registry_testing
