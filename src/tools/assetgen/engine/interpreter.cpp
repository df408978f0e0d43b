/*
 * Runs a manifest's statements and gathers what they yield in a bundle. `runAll` walks a list and
 * `run` picks the handler for each statement; handlers with a body call `runAll` again, so nesting
 * in the manifest is recursion here. Variables, canvas and depth travel in a `Scope`: passed by
 * reference, changes reach the statements that follow; passed by value, they end with the handler.
 * The folder, the recipes and the bundle belong to the interpreter and outlast any scope.
 */
#include "assetgen/engine/interpreter.h"

#include "assetgen/engine/canvas.h"
#include "assetgen/engine/effects.h"
#include "assetgen/engine/error.h"
#include "assetgen/engine/shapes.h"

#include <QDir>
#include <QRegularExpression>

namespace assetgen {
namespace {

constexpr int kMaximumDepth = 40;

/// What a statement inherits from those around it.
struct Scope
{
    Variables variables;
    const Canvas* canvas = nullptr; ///< Null outside an image.
    int depth = 0;
};

/// The remaining arguments, with each "FIRST..LAST" counted out.
QStringList loopValues(Arguments& arguments)
{
    // "1..3" yields 1, 2 and 3, while "3..1" yields nothing. Leading zeros are lost, so "01..03"
    // counts the same as "1..3".
    static const QRegularExpression range(R"(^(\d+)\.\.(\d+)$)");
    QStringList values;
    while (arguments.hasNext()) {
        const QString value = arguments.next("value");
        const QRegularExpressionMatch match = range.match(value);
        if (!match.hasMatch()) {
            values.append(value);
            continue;
        }
        for (int count = match.captured(1).toInt(); count <= match.captured(2).toInt(); ++count)
            values.append(QString::number(count));
    }
    return values;
}

// Inserts before the last dot, so "a.png" with "-off" becomes "a-off.png"; a name without a dot
// gets the suffix at its end.
QString withSuffix(QString name, const QString& suffix)
{
    const qsizetype dot = name.lastIndexOf('.');
    return name.insert(dot < 0 ? name.size() : dot, suffix);
}

class Interpreter
{
public:
    explicit Interpreter(const SearchPaths& paths)
        : m_paths(paths)
    {}

    Bundle render(const QString& path)
    {
        Scope scope;
        m_bundle.inputs.append(QFileInfo(path).absoluteFilePath());
        runAll(readManifest(path), scope);
        // A file may be read or looked up several times, and `findInput` records it each time.
        m_bundle.inputs.removeDuplicates();
        // This empties the member, so an interpreter serves for one manifest only.
        return std::move(m_bundle);
    }

private:
    void runAll(const std::vector<Statement>& statements, Scope& scope)
    {
        // Stops recipes that use themselves and files that include themselves. Scopes are copied
        // with their depth, so the count holds through every kind of nesting.
        if (++scope.depth > kMaximumDepth)
            throw Error("recipes or includes are nested without end");
        for (const Statement& statement : statements) {
            try {
                run(statement, scope);
            } catch (Error& error) {
                // Each level adds its own place as the error passes through, and the bare `throw`
                // hands on that same object, so the innermost statement is named first.
                error.addPlace(QString("%1:%2").arg(statement.file).arg(statement.line));
                throw;
            }
        }
        --scope.depth;
    }

    void run(const Statement& statement, Scope& scope)
    {
        const QString name = expand(statement.name, scope.variables);
        if (!statement.body.empty()
            && !QStringList{"recipe", "for", "image", "group"}.contains(name))
            throw Error(QString("\"%1\" takes no body").arg(name));
        // Returns before any `Arguments` are built, so the recipe's words stay unexpanded until it
        // is used.
        if (name == "recipe")
            return defineRecipe(statement);

        Arguments arguments(statement, scope.variables);
        // An included file shares the scope, so the variables it sets are visible to the
        // statements after the include.
        if (name == "include")
            runAll(readManifest(findInput(arguments.next("file"), statement)), scope);
        else if (name == "let")
            setVariable(arguments, scope);
        else if (name == "folder")
            m_folder = arguments.next("folder");
        else if (name == "file")
            addFile(statement, arguments);
        else if (name == "colours")
            addColourTable(arguments);
        else if (name == "image")
            addImage(statement, arguments, scope);
        else if (name == "for")
            repeat(statement, arguments, scope);
        else if (m_recipes.contains(name))
            useRecipe(m_recipes.value(name), arguments, scope);
        else
            drawBuiltIn(statement, arguments, scope);
        // By now the handler, and any drawing it did, has taken its words; what is left belongs to
        // nobody.
        arguments.expectAllUsed();
    }

    static void setVariable(Arguments& arguments, Scope& scope)
    {
        const QString name = arguments.next("variable's name");
        scope.variables.insert(name, arguments.next("value"));
    }

    void defineRecipe(Statement recipe)
    {
        if (recipe.words.empty())
            throw Error("the recipe's name is missing");
        const QString name = recipe.words.front().value;
        if (m_recipes.contains(name))
            throw Error(QString("the recipe \"%1\" exists already").arg(name));
        recipe.words.erase(recipe.words.begin());
        m_recipes.insert(name, std::move(recipe));
    }

    // Binds each parameter in the order of definition: first from an option of its name, then from
    // the next positional argument, and from its default only when no positional ones are left.
    // With parameters "a" and "b=2", the call "5" gives a = 5 and b = 2, while "b=9 5" gives a = 5
    // and b = 9. The scope is a copy of the caller's, so the body sees the caller's variables but
    // cannot change them.
    void useRecipe(const Statement& recipe, Arguments& arguments, Scope scope)
    {
        for (const Word& parameter : recipe.words) {
            const bool hasDefault = !parameter.key.isEmpty();
            const QString& name = hasDefault ? parameter.key : parameter.value;
            std::optional<QString> value = arguments.option(name);
            // A default may refer to parameters bound before it, as they are in the scope already.
            if (!value && hasDefault && !arguments.hasNext())
                value = expand(parameter.value, scope.variables);
            scope.variables.insert(name, value ? *value : arguments.next("parameter " + name));
        }
        // On a canvas, the options that no parameter claimed serve as layer options for the recipe
        // as a whole. Outside an image nothing reads them, and `expectAllUsed` rejects them.
        if (scope.canvas)
            drawGroup(recipe.body, arguments, scope);
        else
            runAll(recipe.body, scope);
    }

    void repeat(const Statement& statement, Arguments& arguments, Scope scope)
    {
        QStringList names;
        for (QString name; (name = arguments.next("word \"in\"")) != "in";)
            names.append(name);
        QStringList values = loopValues(arguments);
        // "x y in 1 2 3 4" makes two passes, (1, 2) and (3, 4); a fifth value would leave a row
        // short. The test for no names also guards the remainder against a division by zero.
        if (names.isEmpty() || values.size() % names.size() != 0)
            throw Error("the values do not fill whole rows");

        // All passes share one scope, so a variable set in the body carries over to the next pass,
        // though not beyond the loop.
        while (!values.isEmpty()) {
            for (const QString& name : std::as_const(names))
                scope.variables.insert(name, values.takeFirst());
            runAll(statement.body, scope);
        }
    }

    void addFile(const Statement& statement, Arguments& arguments)
    {
        const QString name = arguments.next("file's name");
        const QString source = arguments.hasNext() ? arguments.next("source") : name;
        m_bundle.files.insert(newResourcePath(name), findInput(source, statement));
    }

    void addColourTable(Arguments& arguments)
    {
        const QString name = arguments.next("table's name");
        QList<QColor> colours{toColor(arguments.next("colour"))};
        while (arguments.hasNext())
            colours.append(toColor(arguments.next("colour")));
        m_bundle.colourTables.insert(newResourcePath(name), colourTable(colours));
    }

    // Writes every number low byte first, whatever the machine's own order. The single colour
    // #102030 gives 01 00 00 00 10 20 30 00. Opacity is not stored.
    static QByteArray colourTable(const QList<QColor>& colours)
    {
        QByteArray table;
        const auto append = [&table](std::uint32_t value) {
            for (int shift = 0; shift < 32; shift += 8)
                table.append(char((value >> shift) & 0xFF));
        };
        append(std::uint32_t(colours.size()));
        for (const QColor& colour : colours)
            append(std::uint32_t(colour.red()) | std::uint32_t(colour.green()) << 8
                   | std::uint32_t(colour.blue()) << 16);
        return table;
    }

    // The image and its canvas live in this call, and the scope that points to them is a copy, so
    // the pointer ends with the body. The size is rounded to whole pixels, and "w" and "h" hold
    // the rounded values.
    void addImage(const Statement& statement, Arguments& arguments, Scope scope)
    {
        const QString name = arguments.next("image's name");
        QImage image = transparentImage(toSize(arguments.next("image's size")).toSize());
        const Canvas canvas{&image, {}, image.size()};
        scope.canvas = &canvas;
        scope.variables.insert("w", QString::number(image.width()));
        scope.variables.insert("h", QString::number(image.height()));
        runAll(statement.body, scope);
        m_bundle.images.insert(newResourcePath(name), image);

        if (const auto suffix = arguments.option("dim")) {
            // The bundle's picture shares its pixels with `image` until this write detaches them,
            // so the one stored first stays undimmed.
            dim(image);
            m_bundle.images.insert(newResourcePath(withSuffix(name, *suffix)), image);
        }
    }

    void drawGroup(const std::vector<Statement>& body, Arguments& arguments, Scope scope)
    {
        drawLayer(*scope.canvas, arguments, [&](const Canvas& canvas) {
            // The new canvas lives inside `drawLayer`, only as long as this callback runs. Nested
            // layers thus draw into the group's own image, and the group's effects apply to them
            // together.
            scope.canvas = &canvas;
            runAll(body, scope);
        });
    }

    void drawBuiltIn(const Statement& statement, Arguments& arguments, const Scope& scope)
    {
        const QString& name = statement.name;
        if (!scope.canvas)
            throw Error(QString("unknown recipe \"%1\", or a layer outside an image").arg(name));
        if (name == "group")
            return drawGroup(statement.body, arguments, scope);

        // `drawLayer` calls this once, after taking its own options, so the shape reads only what
        // remains.
        drawLayer(*scope.canvas, arguments, [&](const Canvas& canvas) {
            if (name == "box")
                drawBox(canvas, arguments);
            else if (name == "ellipse")
                drawEllipse(canvas, arguments);
            else if (name == "path")
                drawPath(canvas, arguments);
            else if (name == "text")
                drawText(canvas, arguments);
            else if (name == "icon")
                drawIcon(canvas, arguments, m_paths.iconTheme);
            else if (name == "svg")
                drawSvgFile(canvas, findInput(arguments.next("file"), statement));
            else
                throw Error(QString("unknown recipe \"%1\"").arg(name));
        });
    }

    QString newResourcePath(const QString& name) const
    {
        // The leading "./" keeps the path relative when no folder is set. With the folder "icons",
        // "../a.png" becomes "a.png" and is accepted, while "../../a.png" becomes "../a.png" and
        // is refused.
        const QString path = QDir::cleanPath("./" + m_folder + '/' + name);
        if (path.startsWith("../"))
            throw Error(QString("\"%1\" lies outside the bundle").arg(path));
        if (m_bundle.images.contains(path) || m_bundle.files.contains(path)
            || m_bundle.colourTables.contains(path))
            throw Error(QString("\"%1\" exists already").arg(path));
        return path;
    }

    // Looks beside the file that holds the statement first, then in the library, so a local file
    // hides a library file of the same name. The file found is also recorded as an input, which is
    // how it gets into the depfile.
    QString findInput(const QString& name, const Statement& user)
    {
        for (const QDir& folder : {QFileInfo(user.file).dir(), QDir(m_paths.library)}) {
            if (folder.exists(name))
                return m_bundle.inputs.emplace_back(QDir::cleanPath(folder.absoluteFilePath(name)));
        }
        throw Error(QString("unknown file \"%1\"").arg(name));
    }

    SearchPaths m_paths;
    Bundle m_bundle;
    QString m_folder;
    QHash<QString, Statement> m_recipes;
};

} // namespace

Bundle renderManifest(const QString& path, const SearchPaths& paths)
{
    return Interpreter(paths).render(path);
}

} // namespace assetgen
