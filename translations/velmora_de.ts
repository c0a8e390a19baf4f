<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>BlankEnds</name>
    <message>
        <source>a space</source>
        <translation>einem Leerzeichen</translation>
    </message>
    <message numerus="yes">
        <source>%n spaces</source>
        <translation>
            <numerusform>%n Leerzeichen</numerusform>
            <numerusform>%n Leerzeichen</numerusform>
        </translation>
    </message>
    <message>
        <source>a tab</source>
        <translation>einem Tabulator</translation>
    </message>
    <message numerus="yes">
        <source>%n tabs</source>
        <translation>
            <numerusform>%n Tabulator</numerusform>
            <numerusform>%n Tabulatoren</numerusform>
        </translation>
    </message>
    <message>
        <source>a line break</source>
        <translation>einem Zeilenumbruch</translation>
    </message>
    <message numerus="yes">
        <source>%n line breaks</source>
        <translation>
            <numerusform>%n Zeilenumbruch</numerusform>
            <numerusform>%n Zeilenumbrüchen</numerusform>
        </translation>
    </message>
    <message>
        <source>a control character</source>
        <translation>einem Steuerzeichen</translation>
    </message>
    <message numerus="yes">
        <source>%n control characters</source>
        <translation>
            <numerusform>%n Steuerzeichen</numerusform>
            <numerusform>%n Steuerzeichen</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 and more</source>
        <translation>%1 und mehr</translation>
    </message>
    <message>
        <source>Begins with %1; ends with %2</source>
        <translation>Beginnt mit %1; endet mit %2</translation>
    </message>
    <message>
        <source>Begins with %1</source>
        <translation>Beginnt mit %1</translation>
    </message>
    <message>
        <source>Ends with %1</source>
        <translation>Endet mit %1</translation>
    </message>
</context>
<context>
    <name>ChangesDialog</name>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>No conflict is left.</source>
        <translation>Kein Konflikt ist übrig.</translation>
    </message>
    <message numerus="yes">
        <source>%n entries were changed both here and in the file: the list holds the file&apos;s versions.</source>
        <translation>
            <numerusform>%n Eintrag wurde hier und in der Datei geändert: Die Liste enthält die Fassung der Datei.</numerusform>
            <numerusform>%n Einträge wurden hier und in der Datei geändert: Die Liste enthält die Fassungen der Datei.</numerusform>
        </translation>
    </message>
    <message>
        <source>Conflicts</source>
        <translation>Konflikte</translation>
    </message>
    <message>
        <source>Take &amp;Mine</source>
        <translation>&amp;Meine nehmen</translation>
    </message>
    <message>
        <source>Take &amp;All Mine</source>
        <translation>&amp;Alle meine nehmen</translation>
    </message>
    <message>
        <source>Differs from character %1 to %2</source>
        <translation>Unterschied von Zeichen %1 bis %2</translation>
    </message>
    <message>
        <source>Show changes &amp;only</source>
        <translation>Nur Änderungen &amp;zeigen</translation>
    </message>
    <message>
        <source>&amp;Previous Change (%1)</source>
        <translation>&amp;Vorherige Änderung (%1)</translation>
    </message>
    <message>
        <source>&amp;Next Change (%1)</source>
        <translation>&amp;Nächste Änderung (%1)</translation>
    </message>
    <message>
        <source>&amp;Take</source>
        <translation>Ü&amp;bernehmen</translation>
    </message>
    <message>
        <source>Takes the entry on the right into the list on the left</source>
        <translation>Übernimmt den Eintrag rechts in die Liste links</translation>
    </message>
    <message>
        <source>Take A&amp;ll</source>
        <translation>A&amp;lle übernehmen</translation>
    </message>
    <message>
        <source>Makes the list on the left the list on the right</source>
        <translation>Macht die Liste links zur Liste rechts</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
</context>
<context>
    <name>CommentSizeWarning</name>
    <message>
        <source>The comment block would be %1 bytes long, more than the %2 bytes a FLAC metadata block can hold, so the patch cannot be put back into the sound file. Write the patch anyway?</source>
        <translation>Der Kommentarblock wäre %1 Bytes lang, mehr als die %2 Bytes, die ein FLAC-Metadatenblock fassen kann; der Patch kann daher nicht in die Audiodatei zurückgeschrieben werden. Patch trotzdem schreiben?</translation>
    </message>
    <message>
        <source>The comment packet would be up to %1 bytes long, more than the %2 bytes (64 MiB) an Ogg comment packet is read up to, so the patch cannot be put back into the sound file. Write the patch anyway?</source>
        <translation>Das Kommentarpaket wäre bis zu %1 Bytes lang, mehr als die %2 Bytes (64 MiB), bis zu denen ein Ogg-Kommentarpaket gelesen wird; der Patch kann daher nicht in die Audiodatei zurückgeschrieben werden. Patch trotzdem schreiben?</translation>
    </message>
</context>
<context>
    <name>ConflictsModel</name>
    <message>
        <source>(removed)</source>
        <translation>(entfernt)</translation>
    </message>
    <message>
        <source>In the file: %1; yours: %2</source>
        <translation>In der Datei: %1; Ihre: %2</translation>
    </message>
    <message>
        <source>In the file (kept)</source>
        <translation>In der Datei (behalten)</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>Ihre</translation>
    </message>
</context>
<context>
    <name>DirectoryWindow</name>
    <message>
        <source>Directory</source>
        <translation>Verzeichnis</translation>
    </message>
    <message>
        <source>Sound files</source>
        <translation>Audiodateien</translation>
    </message>
    <message>
        <source>In %1</source>
        <translation>In %1</translation>
    </message>
</context>
<context>
    <name>ErrorBoxes</name>
    <message>
        <source>Exception IoError in module %1.
%2
%3</source>
        <translation>Ausnahme IoError im Modul %1.
%2
%3</translation>
    </message>
    <message>
        <source>Application Error</source>
        <translation>Anwendungsfehler</translation>
    </message>
</context>
<context>
    <name>FieldNames</name>
    <message>
        <source>the control character U+%1</source>
        <translation>das Steuerzeichen U+%1</translation>
    </message>
    <message>
        <source>no &quot;=&quot; between name and value</source>
        <translation>kein „=“ zwischen Name und Wert</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>der Name ist leer</translation>
    </message>
    <message>
        <source>the name holds %1, which a field name may not</source>
        <translation>der Name enthält %1, was in einem Feldnamen nicht erlaubt ist</translation>
    </message>
    <message>
        <source>not valid UTF-8; shown as Latin-1</source>
        <translation>kein gültiges UTF-8; als Latin-1 angezeigt</translation>
    </message>
    <message>
        <source>row %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>1 entry is not a valid Vorbis comment (%1). Write the patch anyway?</source>
        <translation>1 Eintrag ist kein gültiger Vorbis-Kommentar (%1). Patch trotzdem schreiben?</translation>
    </message>
    <message numerus="yes">
        <source>%n entries are not valid Vorbis comments (%1). Write the patch anyway?</source>
        <translation>
            <numerusform>%n Eintrag ist kein gültiger Vorbis-Kommentar (%1). Patch trotzdem schreiben?</numerusform>
            <numerusform>%n Einträge sind keine gültigen Vorbis-Kommentare (%1). Patch trotzdem schreiben?</numerusform>
        </translation>
    </message>
    <message>
        <source>the entry is empty</source>
        <translation>der Eintrag ist leer</translation>
    </message>
</context>
<context>
    <name>FilePicturesModel</name>
    <message>
        <source>The file ends inside its metadata at byte %1: the pictures after it cannot be read.</source>
        <translation>Die Datei endet in ihren Metadaten bei Byte %1: Die Bilder danach können nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The metadata block at byte %1 is damaged: the pictures after it cannot be read.</source>
        <translation>Der Metadatenblock bei Byte %1 ist beschädigt: Die Bilder danach können nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The pictures from byte %1 on are not shown: they pass %2 MB in all.</source>
        <translation>Die Bilder ab Byte %1 werden nicht angezeigt: Sie übersteigen zusammen %2 MB.</translation>
    </message>
    <message>
        <source>The file&apos;s pictures could not be read.</source>
        <translation>Die Bilder der Datei konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>damaged picture block at byte %1: %2</source>
        <translation>beschädigter Bildblock bei Byte %1: %2</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>A picture block of the file at byte %1, not part of the comment list: a patch does not change it.</source>
        <translation>Ein Bildblock der Datei bei Byte %1, kein Teil der Kommentarliste: Ein Patch ändert ihn nicht.</translation>
    </message>
</context>
<context>
    <name>FilePicturesPanel</name>
    <message>
        <source>Pictures in the File</source>
        <translation>Bilder in der Datei</translation>
    </message>
    <message>
        <source>Show P&amp;icture...</source>
        <translation>B&amp;ild anzeigen...</translation>
    </message>
    <message>
        <source>Save Pic&amp;ture As...</source>
        <translation>Bild speichern &amp;unter...</translation>
    </message>
    <message>
        <source>The file keeps these outside its comment list: a patch does not change them.</source>
        <translation>Die Datei hält diese außerhalb ihrer Kommentarliste: Ein Patch ändert sie nicht.</translation>
    </message>
    <message>
        <source>Pictures in the file</source>
        <translation>Bilder in der Datei</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Fi&amp;nd...</source>
        <translation>Suc&amp;hen...</translation>
    </message>
    <message>
        <source>Find Ne&amp;xt</source>
        <translation>Nächstes &amp;finden</translation>
    </message>
    <message>
        <source>Find Previ&amp;ous</source>
        <translation>&amp;Vorheriges finden</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Suchen:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>No match</source>
        <translation>Kein Treffer</translation>
    </message>
</context>
<context>
    <name>HelpDialogs</name>
    <message>
        <source>Typing, Backspace</source>
        <translation>Tippen, Rücktaste</translation>
    </message>
    <message>
        <source>Open the cell&apos;s editor, replacing its text</source>
        <translation>Öffnet den Editor der Zelle und ersetzt ihren Text</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>Open the cell&apos;s editor, the caret after its text</source>
        <translation>Öffnet den Editor der Zelle, die Schreibmarke hinter ihrem Text</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Open the cell&apos;s editor, or close it</source>
        <translation>Öffnet den Editor der Zelle oder schließt ihn</translation>
    </message>
    <message>
        <source>Up, Down, Page Up, Page Down</source>
        <translation>Pfeil hoch, Pfeil runter, Bild auf, Bild ab</translation>
    </message>
    <message>
        <source>Close the editor and move</source>
        <translation>Schließt den Editor und wechselt die Zelle</translation>
    </message>
    <message>
        <source>Left, Right, Home, End</source>
        <translation>Pfeil links, Pfeil rechts, Pos1, Ende</translation>
    </message>
    <message>
        <source>Move within the editor</source>
        <translation>Bewegt die Schreibmarke im Editor</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Nothing: a cell&apos;s edit is taken back with Undo</source>
        <translation>Nichts: Eine Änderung an einer Zelle nimmt „Rückgängig“ zurück</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Leave the table</source>
        <translation>Verlässt die Tabelle</translation>
    </message>
    <message>
        <source>Shift+arrows, Ctrl+A, row header</source>
        <translation>Umschalt+Pfeiltasten, Strg+A, Zeilenkopf</translation>
    </message>
    <message>
        <source>Select rows</source>
        <translation>Wählt Zeilen aus</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Taste</translation>
    </message>
    <message>
        <source>Does</source>
        <translation>Wirkung</translation>
    </message>
    <message>
        <source>About Velmora</source>
        <translation>Über Velmora</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Velmora %1&lt;/h3&gt;&lt;p&gt;Edits the Vorbis comments of Ogg and FLAC files and writes them as a patch, never touching the sound file.&lt;/p&gt;&lt;p&gt;Built with Qt %2, running on Qt %3.&lt;/p&gt;&lt;p&gt;Released under the MIT licence.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Velmora %1&lt;/h3&gt;&lt;p&gt;Bearbeitet die Vorbis-Kommentare von Ogg- und FLAC-Dateien und schreibt sie als Patch, ohne die Audiodatei je zu verändern.&lt;/p&gt;&lt;p&gt;Erstellt mit Qt %2, läuft mit Qt %3.&lt;/p&gt;&lt;p&gt;Veröffentlicht unter der MIT-Lizenz.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Ctrl+Enter (Edit Value)</source>
        <translation>Strg+Eingabe (Wert bearbeiten)</translation>
    </message>
    <message>
        <source>Accept the edited value</source>
        <translation>Übernimmt den bearbeiteten Wert</translation>
    </message>
    <message>
        <source>Enter (Edit Value)</source>
        <translation>Eingabe (Wert bearbeiten)</translation>
    </message>
    <message>
        <source>Start a new line</source>
        <translation>Beginnt eine neue Zeile</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>F8, Shift+F8 (changes view)</source>
        <translation>F8, Umschalt+F8 (Änderungsansicht)</translation>
    </message>
    <message>
        <source>Go to the next or the previous change</source>
        <translation>Geht zur nächsten oder zur vorherigen Änderung</translation>
    </message>
    <message>
        <source>Ctrl+Z (Compare With)</source>
        <translation>Strg+Z (Vergleichen mit)</translation>
    </message>
    <message>
        <source>Undo what was taken</source>
        <translation>Nimmt das Übernommene zurück</translation>
    </message>
</context>
<context>
    <name>JournalKeeper</name>
    <message>
        <source>it was written by a newer version of Velmora</source>
        <translation>es wurde von einer neueren Version von Velmora geschrieben</translation>
    </message>
    <message>
        <source>it is damaged or cut short</source>
        <translation>es ist beschädigt oder unvollständig</translation>
    </message>
    <message>
        <source>The journal of unsaved changes to %1 cannot be read: %2.</source>
        <translation>Das Journal der ungespeicherten Änderungen an %1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The journal of unsaved changes to %1 cannot be read: %2. It was set aside as %3.</source>
        <translation>Das Journal der ungespeicherten Änderungen an %1 kann nicht gelesen werden: %2. Es wurde als %3 beiseitegelegt.</translation>
    </message>
    <message>
        <source>Restore Unsaved Changes</source>
        <translation>Ungespeicherte Änderungen wiederherstellen</translation>
    </message>
    <message>
        <source>another Velmora window is editing %1</source>
        <translation>ein anderes Velmora-Fenster bearbeitet %1</translation>
    </message>
    <message>
        <source>its lock cannot be taken: %1</source>
        <translation>seine Sperre kann nicht gesetzt werden: %1</translation>
    </message>
    <message>
        <source>the list is too large for a journal</source>
        <translation>die Liste ist zu groß für ein Journal</translation>
    </message>
    <message numerus="yes">
        <source>%n entries were changed here and in the file: the file&apos;s versions are kept. Show Changes lists them and can take yours.</source>
        <translation>
            <numerusform>%n Eintrag wurde hier und in der Datei geändert: Die Fassung der Datei bleibt. „Änderungen zeigen“ listet ihn auf und kann Ihre übernehmen.</numerusform>
            <numerusform>%n Einträge wurden hier und in der Datei geändert: Die Fassungen der Datei bleiben. „Änderungen zeigen“ listet sie auf und kann Ihre übernehmen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Take My Version</source>
        <translation>Meine Fassung übernehmen</translation>
    </message>
    <message>
        <source>Take My Versions</source>
        <translation>Meine Fassungen übernehmen</translation>
    </message>
</context>
<context>
    <name>JournalOffer</name>
    <message>
        <source>%1 did not close normally while editing %2 (%3).</source>
        <translation>%1 wurde beim Bearbeiten von %2 nicht normal beendet (%3).</translation>
    </message>
    <message>
        <source>The tags in the file have changed since.</source>
        <translation>Die Tags in der Datei haben sich seitdem geändert.</translation>
    </message>
    <message>
        <source>Restore the 1 changed entry?</source>
        <translation>Den 1 geänderten Eintrag wiederherstellen?</translation>
    </message>
    <message numerus="yes">
        <source>Restore the %n changed entries?</source>
        <translation>
            <numerusform>Den %n geänderten Eintrag wiederherstellen?</numerusform>
            <numerusform>Die %n geänderten Einträge wiederherstellen?</numerusform>
        </translation>
    </message>
    <message>
        <source>The file now holds other audio: these edits may belong to another recording.</source>
        <translation>Die Datei enthält jetzt andere Audiodaten: Diese Änderungen gehören womöglich zu einer anderen Aufnahme.</translation>
    </message>
    <message>
        <source>Another program changed the tags in the file since; Restore keeps its changes.</source>
        <translation>Ein anderes Programm hat die Tags in der Datei seitdem geändert; „Wiederherstellen“ behält dessen Änderungen.</translation>
    </message>
    <message>
        <source>1 entry was changed both here and in the file: Restore keeps the file&apos;s version, and Show Changes can take yours.</source>
        <translation>1 Eintrag wurde hier und in der Datei geändert: „Wiederherstellen“ behält die Fassung der Datei, und „Änderungen zeigen“ kann Ihre übernehmen.</translation>
    </message>
    <message numerus="yes">
        <source>%n entries were changed both here and in the file: Restore keeps the file&apos;s versions, and Show Changes can take yours.</source>
        <translation>
            <numerusform>%n Eintrag wurde hier und in der Datei geändert: „Wiederherstellen“ behält die Fassung der Datei, und „Änderungen zeigen“ kann Ihre übernehmen.</numerusform>
            <numerusform>%n Einträge wurden hier und in der Datei geändert: „Wiederherstellen“ behält die Fassungen der Datei, und „Änderungen zeigen“ kann Ihre übernehmen.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>JournalQuestion</name>
    <message>
        <source>In %1</source>
        <translation>In %1</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>Show &amp;Changes</source>
        <translation>Änderungen &amp;zeigen</translation>
    </message>
    <message>
        <source>Unsaved Changes</source>
        <translation>Ungespeicherte Änderungen</translation>
    </message>
    <message>
        <source>Restored</source>
        <translation>Wiederhergestellt</translation>
    </message>
</context>
<context>
    <name>LineBreakWarning</name>
    <message>
        <source>(no name)</source>
        <translation>(ohne Namen)</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>1 entry holds a line break (%1). A patch has one line per entry, so it would be written as several lines. Write the patch anyway?</source>
        <translation>1 Eintrag enthält einen Zeilenumbruch (%1). Ein Patch hat eine Zeile je Eintrag, daher würde er als mehrere Zeilen geschrieben. Patch trotzdem schreiben?</translation>
    </message>
    <message numerus="yes">
        <source>%n entries hold a line break (%1). A patch has one line per entry, so each of them would be written as several lines. Write the patch anyway?</source>
        <translation>
            <numerusform>%n Eintrag enthält einen Zeilenumbruch (%1). Ein Patch hat eine Zeile je Eintrag, daher würde er als mehrere Zeilen geschrieben. Patch trotzdem schreiben?</numerusform>
            <numerusform>%n Einträge enthalten einen Zeilenumbruch (%1). Ein Patch hat eine Zeile je Eintrag, daher würde jeder von ihnen als mehrere Zeilen geschrieben. Patch trotzdem schreiben?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ListChangesModel</name>
    <message>
        <source>No entry changed.</source>
        <translation>Kein Eintrag geändert.</translation>
    </message>
    <message>
        <source>%1 added, %2 changed, %3 moved, %4 removed</source>
        <translation>%1 hinzugefügt, %2 geändert, %3 verschoben, %4 entfernt</translation>
    </message>
    <message>
        <source>1 changed entry: %1.</source>
        <translation>1 geänderter Eintrag: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n changed entries: %1.</source>
        <translation>
            <numerusform>%n geänderter Eintrag: %1.</numerusform>
            <numerusform>%n geänderte Einträge: %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>changed</source>
        <translation>geändert</translation>
    </message>
    <message>
        <source>moved from row %1</source>
        <translation>verschoben aus Zeile %1</translation>
    </message>
    <message>
        <source>added</source>
        <translation>hinzugefügt</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>entfernt</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Änderung</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>unverändert</translation>
    </message>
    <message>
        <source>%1; %2: %3; %4: %5</source>
        <translation>%1; %2: %3; %4: %5</translation>
    </message>
    <message>
        <source>Not in %1</source>
        <translation>Nicht in %1</translation>
    </message>
    <message>
        <source>Entry %1 in %2</source>
        <translation>Eintrag %1 in %2</translation>
    </message>
</context>
<context>
    <name>ListFromFile</name>
    <message>
        <source>not an Ogg, FLAC or patch (.tag.txt) file name</source>
        <translation>kein Ogg-, FLAC- oder Patch-Dateiname (.tag.txt)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Get Tag from</source>
        <translation>Tags &amp;laden aus</translation>
    </message>
    <message>
        <source>&amp;Write patch</source>
        <translation>Patch &amp;schreiben</translation>
    </message>
    <message>
        <source>Open &amp;Sound</source>
        <translation>&amp;Audiodatei öffnen</translation>
    </message>
    <message>
        <source>View &amp;Directory</source>
        <translation>&amp;Verzeichnis anzeigen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Tastenkürzel</translation>
    </message>
    <message>
        <source>&amp;About Velmora</source>
        <translation>Ü&amp;ber Velmora</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Ogg &amp; Flac audio files (%1)</source>
        <translation>Ogg- und FLAC-Audiodateien (%1)</translation>
    </message>
    <message>
        <source>patch vorbis comment (.tag.txt) (*.tag.txt)</source>
        <translation>Vorbis-Kommentar-Patch (.tag.txt) (*.tag.txt)</translation>
    </message>
    <message>
        <source>1 entry deleted</source>
        <translation>1 Eintrag gelöscht</translation>
    </message>
    <message numerus="yes">
        <source>%n entries deleted</source>
        <translation>
            <numerusform>%n Eintrag gelöscht</numerusform>
            <numerusform>%n Einträge gelöscht</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot open %1: no application is set to open this kind of file</source>
        <translation>%1 kann nicht geöffnet werden: Für diesen Dateityp ist keine Anwendung festgelegt</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>Blank sheet</source>
        <translation>Leeres Blatt</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Offener Ordner</translation>
    </message>
    <message>
        <source>Floppy disk</source>
        <translation>Diskette</translation>
    </message>
    <message>
        <source>Loudspeaker</source>
        <translation>Lautsprecher</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Show &amp;Changes</source>
        <translation>Änderungen &amp;zeigen</translation>
    </message>
    <message>
        <source>As loaded</source>
        <translation>Wie geladen</translation>
    </message>
    <message>
        <source>As it stands</source>
        <translation>Wie jetzt</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <source>Edits not protected</source>
        <translation>Änderungen nicht gesichert</translation>
    </message>
    <message>
        <source>Unsaved edits are kept in no journal: %1.</source>
        <translation>Ungespeicherte Änderungen werden in keinem Journal gesichert: %1.</translation>
    </message>
    <message>
        <source>&amp;Unsaved Edits...</source>
        <translation>&amp;Ungespeicherte Änderungen...</translation>
    </message>
    <message>
        <source>&amp;Import Patch...</source>
        <translation>Patch &amp;importieren...</translation>
    </message>
    <message>
        <source>Co&amp;mpare With...</source>
        <translation>Ver&amp;gleichen mit...</translation>
    </message>
    <message>
        <source>Compare With</source>
        <translation>Vergleichen mit</translation>
    </message>
    <message>
        <source>Sound files and patches (%1)</source>
        <translation>Audiodateien und Patches (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Cannot compare with %1: %2</source>
        <translation>Vergleich mit %1 nicht möglich: %2</translation>
    </message>
    <message>
        <source>The list</source>
        <translation>Die Liste</translation>
    </message>
    <message>
        <source>Compare %1 with %2</source>
        <translation>%1 mit %2 vergleichen</translation>
    </message>
    <message>
        <source>Take Entry</source>
        <translation>Eintrag übernehmen</translation>
    </message>
    <message>
        <source>Take All</source>
        <translation>Alle übernehmen</translation>
    </message>
    <message>
        <source>Import Patch</source>
        <translation>Patch importieren</translation>
    </message>
    <message>
        <source>Cannot import %1: %2</source>
        <translation>%1 kann nicht importiert werden: %2</translation>
    </message>
    <message>
        <source>1 entry imported from %1</source>
        <translation>1 Eintrag aus %1 importiert</translation>
    </message>
    <message numerus="yes">
        <source>%n entries imported from %1</source>
        <translation>
            <numerusform>%n Eintrag aus %1 importiert</numerusform>
            <numerusform>%n Einträge aus %1 importiert</numerusform>
        </translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Menüleiste</translation>
    </message>
</context>
<context>
    <name>PatchProblemText</name>
    <message>
        <source>cannot open: the name holds a NUL byte</source>
        <translation>kann nicht geöffnet werden: der Name enthält ein NUL-Byte</translation>
    </message>
    <message>
        <source>cannot open: %1</source>
        <translation>kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>cannot open: is a directory</source>
        <translation>kann nicht geöffnet werden: ist ein Ordner</translation>
    </message>
    <message>
        <source>cannot open: not a regular file</source>
        <translation>kann nicht geöffnet werden: keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>larger than %1 MiB, more than a sound file&apos;s comments make</source>
        <translation>größer als %1 MiB, mehr als die Kommentare einer Audiodatei ergeben</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>truncated: entry %1 at byte %2 does not end in CR LF</source>
        <translation>abgeschnitten: Eintrag %1 bei Byte %2 endet nicht mit CR LF</translation>
    </message>
</context>
<context>
    <name>PatchTargetText</name>
    <message>
        <source>its name is that of a sound file</source>
        <translation>ihr Name ist der einer Audiodatei</translation>
    </message>
    <message>
        <source>it is an Ogg sound file</source>
        <translation>sie ist eine Ogg-Audiodatei</translation>
    </message>
    <message>
        <source>it is a FLAC sound file</source>
        <translation>sie ist eine FLAC-Audiodatei</translation>
    </message>
    <message>
        <source>it starts with an ID3 tag, as sound files do</source>
        <translation>sie beginnt mit einem ID3-Tag, wie Audiodateien</translation>
    </message>
    <message>
        <source>%1 is a link to %2, and %3. Velmora never writes a sound file; choose another name for the patch.</source>
        <translation>%1 ist eine Verknüpfung auf %2, und %3. Velmora schreibt nie in eine Audiodatei; wählen Sie einen anderen Namen für den Patch.</translation>
    </message>
    <message>
        <source>%1 is not written: %2. Velmora never writes a sound file; choose another name for the patch.</source>
        <translation>%1 wird nicht geschrieben: %2. Velmora schreibt nie in eine Audiodatei; wählen Sie einen anderen Namen für den Patch.</translation>
    </message>
    <message>
        <source>%1 already exists and is not a patch (NAME.tag.txt). Replace it with the patch? Its contents will be lost.</source>
        <translation>%1 existiert bereits und ist kein Patch (NAME.tag.txt). Durch den Patch ersetzen? Ihr Inhalt geht verloren.</translation>
    </message>
</context>
<context>
    <name>PatchWriting</name>
    <message>
        <source>the tags were not read whole</source>
        <translation>die Tags wurden nicht vollständig gelesen</translation>
    </message>
    <message>
        <source>entries are not valid Vorbis comments</source>
        <translation>Einträge sind keine gültigen Vorbis-Kommentare</translation>
    </message>
    <message>
        <source>entries hold line breaks</source>
        <translation>Einträge enthalten Zeilenumbrüche</translation>
    </message>
    <message>
        <source>the tags are too large for the sound file</source>
        <translation>die Tags sind zu groß für die Audiodatei</translation>
    </message>
    <message>
        <source>Patch not written: %1</source>
        <translation>Patch nicht geschrieben: %1</translation>
    </message>
    <message>
        <source>%1 was kept</source>
        <translation>%1 wurde beibehalten</translation>
    </message>
    <message>
        <source>Patch written to %1</source>
        <translation>Patch in %1 geschrieben</translation>
    </message>
</context>
<context>
    <name>PictureBlock</name>
    <message>
        <source>not base64: &quot;=&quot; before the end</source>
        <translation>kein Base64: „=“ vor dem Ende</translation>
    </message>
    <message>
        <source>byte 0x%1</source>
        <translation>Byte 0x%1</translation>
    </message>
    <message>
        <source>not base64: %1 at character %2</source>
        <translation>kein Base64: %1 an Zeichen %2</translation>
    </message>
    <message>
        <source>not base64: its length is not a multiple of 4</source>
        <translation>kein Base64: die Länge ist kein Vielfaches von 4</translation>
    </message>
    <message>
        <source>the picture block ends before its %1</source>
        <translation>der Bildblock endet vor dem Feld „%1“</translation>
    </message>
    <message>
        <source>%1 runs past the end of the picture block</source>
        <translation>das Feld „%1“ reicht über das Ende des Bildblocks hinaus</translation>
    </message>
    <message>
        <source>other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>32x32 pixels file icon</source>
        <translation>Dateisymbol (32×32 Pixel)</translation>
    </message>
    <message>
        <source>other file icon</source>
        <translation>anderes Dateisymbol</translation>
    </message>
    <message>
        <source>front cover</source>
        <translation>Cover (Vorderseite)</translation>
    </message>
    <message>
        <source>back cover</source>
        <translation>Cover (Rückseite)</translation>
    </message>
    <message>
        <source>leaflet page</source>
        <translation>Seite des Begleithefts</translation>
    </message>
    <message>
        <source>media (e.g. label side of CD)</source>
        <translation>Medium (z. B. Beschriftungsseite der CD)</translation>
    </message>
    <message>
        <source>lead artist/lead performer/soloist</source>
        <translation>Hauptinterpret/Solist</translation>
    </message>
    <message>
        <source>artist/performer</source>
        <translation>Künstler/Interpret</translation>
    </message>
    <message>
        <source>conductor</source>
        <translation>Dirigent</translation>
    </message>
    <message>
        <source>band/orchestra</source>
        <translation>Band/Orchester</translation>
    </message>
    <message>
        <source>composer</source>
        <translation>Komponist</translation>
    </message>
    <message>
        <source>lyricist/text writer</source>
        <translation>Texter</translation>
    </message>
    <message>
        <source>recording location</source>
        <translation>Aufnahmeort</translation>
    </message>
    <message>
        <source>during recording</source>
        <translation>während der Aufnahme</translation>
    </message>
    <message>
        <source>during performance</source>
        <translation>während des Auftritts</translation>
    </message>
    <message>
        <source>movie/video screen capture</source>
        <translation>Film-/Video-Standbild</translation>
    </message>
    <message>
        <source>a bright coloured fish</source>
        <translation>ein bunter Fisch</translation>
    </message>
    <message>
        <source>illustration</source>
        <translation>Illustration</translation>
    </message>
    <message>
        <source>band/artist logotype</source>
        <translation>Logo der Band/des Künstlers</translation>
    </message>
    <message>
        <source>publisher/studio logotype</source>
        <translation>Logo des Verlags/Studios</translation>
    </message>
    <message>
        <source>picture type</source>
        <translation>Bildtyp</translation>
    </message>
    <message>
        <source>MIME type length</source>
        <translation>Länge des MIME-Typs</translation>
    </message>
    <message>
        <source>MIME type</source>
        <translation>MIME-Typ</translation>
    </message>
    <message>
        <source>description length</source>
        <translation>Länge der Beschreibung</translation>
    </message>
    <message>
        <source>description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>colour depth</source>
        <translation>Farbtiefe</translation>
    </message>
    <message>
        <source>number of colours</source>
        <translation>Anzahl der Farben</translation>
    </message>
    <message>
        <source>picture data length</source>
        <translation>Länge der Bilddaten</translation>
    </message>
    <message>
        <source>picture data</source>
        <translation>Bilddaten</translation>
    </message>
    <message>
        <source>1 byte follows the picture data</source>
        <translation>1 Byte folgt auf die Bilddaten</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes follow the picture data</source>
        <translation>
            <numerusform>%n Byte folgt auf die Bilddaten</numerusform>
            <numerusform>%n Bytes folgen auf die Bilddaten</numerusform>
        </translation>
    </message>
    <message>
        <source>picture type %1</source>
        <translation>Bildtyp %1</translation>
    </message>
    <message>
        <source>%1 B</source>
        <translation>%1 B</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
</context>
<context>
    <name>PictureCell</name>
    <message>
        <source>damaged picture: %1</source>
        <translation>beschädigtes Bild: %1</translation>
    </message>
</context>
<context>
    <name>PictureDialog</name>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>MIME type:</source>
        <translation>MIME-Typ:</translation>
    </message>
    <message>
        <source>Dimensions:</source>
        <translation>Abmessungen:</translation>
    </message>
    <message>
        <source>File size:</source>
        <translation>Dateigröße:</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>&amp;Ersetzen...</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>This picture cannot be shown.</source>
        <translation>Dieses Bild kann nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>not given</source>
        <translation>nicht angegeben</translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 Pixel</translation>
    </message>
    <message>
        <source>%1 (%2 bytes)</source>
        <translation>%1 (%2 Bytes)</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>MIME type</source>
        <translation>MIME-Typ</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Abmessungen</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>Dateigröße</translation>
    </message>
    <message>
        <source>Kept in the file outside its comment list: a patch does not change it.</source>
        <translation>In der Datei außerhalb ihrer Kommentarliste gehalten: Ein Patch ändert es nicht.</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot add %1: not a JPEG or PNG picture</source>
        <translation>%1 kann nicht hinzugefügt werden: kein JPEG- oder PNG-Bild</translation>
    </message>
    <message>
        <source>Save Picture As</source>
        <translation>Bild speichern unter</translation>
    </message>
    <message>
        <source>cover</source>
        <translation>cover</translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Return</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Eingabe</translation>
    </message>
</context>
<context>
    <name>ReadOutcomeText</name>
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Ordner nicht gefunden</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Kein Ordner</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Zu viele Ebenen symbolischer Verknüpfungen</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Dateiname zu lang</translation>
    </message>
    <message>
        <source>vendor string</source>
        <translation>Herstellerkennung</translation>
    </message>
    <message>
        <source>entry count</source>
        <translation>Anzahl der Einträge</translation>
    </message>
    <message>
        <source>entry %1 of %2</source>
        <translation>Eintrag %1 von %2</translation>
    </message>
    <message>
        <source> at byte %1 of the comment block</source>
        <translation> bei Byte %1 des Kommentarblocks</translation>
    </message>
    <message>
        <source> at byte %1</source>
        <translation> bei Byte %1</translation>
    </message>
    <message>
        <source>no file is open</source>
        <translation>keine Datei ist geöffnet</translation>
    </message>
    <message>
        <source>the name holds a NUL byte</source>
        <translation>der Name enthält ein NUL-Byte</translation>
    </message>
    <message>
        <source>is a directory</source>
        <translation>ist ein Ordner</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>not an Ogg file</source>
        <translation>keine Ogg-Datei</translation>
    </message>
    <message>
        <source>not a FLAC file</source>
        <translation>keine FLAC-Datei</translation>
    </message>
    <message>
        <source>not an Ogg or FLAC file name</source>
        <translation>kein Ogg- oder FLAC-Dateiname</translation>
    </message>
    <message>
        <source>the file ends before the last metadata block%1</source>
        <translation>die Datei endet vor dem letzten Metadatenblock%1</translation>
    </message>
    <message>
        <source>invalid metadata block type 127%1</source>
        <translation>ungültiger Metadatenblocktyp 127%1</translation>
    </message>
    <message>
        <source>the comment block is cut off by the end of the file%1</source>
        <translation>der Kommentarblock wird vom Dateiende abgeschnitten%1</translation>
    </message>
    <message>
        <source>the last metadata block is cut off by the end of the file%1</source>
        <translation>der letzte Metadatenblock wird vom Dateiende abgeschnitten%1</translation>
    </message>
    <message>
        <source>%1 runs past the end of the block%2</source>
        <translation>%1 reicht über das Ende des Blocks hinaus%2</translation>
    </message>
    <message>
        <source>%1%2 is cut off by the end of the file%3</source>
        <translation>%1%2 wird vom Dateiende abgeschnitten%3</translation>
    </message>
    <message>
        <source>the comment header&apos;s framing bit is missing</source>
        <translation>das Rahmenbit des Kommentar-Headers fehlt</translation>
    </message>
    <message>
        <source>comment header is cut off</source>
        <translation>der Kommentar-Header ist abgeschnitten</translation>
    </message>
    <message>
        <source>the second packet is not a Vorbis comment header</source>
        <translation>das zweite Paket ist kein Vorbis-Kommentar-Header</translation>
    </message>
    <message>
        <source>the second packet is not an OpusTags header</source>
        <translation>das zweite Paket ist kein OpusTags-Header</translation>
    </message>
    <message>
        <source>metadata block header is cut off</source>
        <translation>der Kopf des Metadatenblocks ist abgeschnitten</translation>
    </message>
    <message>
        <source>metadata packet shorter than a block header</source>
        <translation>Metadatenpaket kürzer als ein Blockkopf</translation>
    </message>
    <message>
        <source>metadata block of %1 bytes in a packet of %2</source>
        <translation>Metadatenblock von %1 Bytes in einem Paket von %2</translation>
    </message>
    <message>
        <source>no VORBIS_COMMENT metadata block before the last one</source>
        <translation>kein VORBIS_COMMENT-Metadatenblock vor dem letzten</translation>
    </message>
    <message>
        <source>no Vorbis, Opus, FLAC or Speex stream</source>
        <translation>kein Vorbis-, Opus-, FLAC- oder Speex-Datenstrom</translation>
    </message>
    <message>
        <source>the file ends before the comment packet does</source>
        <translation>die Datei endet vor dem Kommentarpaket</translation>
    </message>
    <message>
        <source>page header cut off%1</source>
        <translation>Seitenkopf abgeschnitten%1</translation>
    </message>
    <message>
        <source>no Ogg page capture pattern%1</source>
        <translation>kein Ogg-Seitenmuster%1</translation>
    </message>
    <message>
        <source>unknown Ogg page version%1</source>
        <translation>unbekannte Ogg-Seitenversion%1</translation>
    </message>
    <message>
        <source>page cut off%1</source>
        <translation>Seite abgeschnitten%1</translation>
    </message>
    <message>
        <source>page checksum mismatch%1</source>
        <translation>Prüfsumme der Seite stimmt nicht%1</translation>
    </message>
    <message>
        <source>page sequence gap%1</source>
        <translation>Lücke in der Seitenfolge%1</translation>
    </message>
    <message>
        <source>packet continuation flag wrong%1</source>
        <translation>Fortsetzungsflag des Pakets falsch%1</translation>
    </message>
    <message>
        <source>header packet larger than %1 MiB%2</source>
        <translation>Header-Paket größer als %1 MiB%2</translation>
    </message>
    <message>
        <source>the stream ends before its comment packet%1</source>
        <translation>der Datenstrom endet vor seinem Kommentarpaket%1</translation>
    </message>
    <message>
        <source>broken Ogg FLAC mapping header%1</source>
        <translation>defekter Ogg-FLAC-Zuordnungsheader%1</translation>
    </message>
    <message>
        <source>a page of another stream%1 comes before the %2 stream&apos;s first page%3</source>
        <translation>eine Seite eines anderen Datenstroms%1 steht vor der ersten Seite des %2-Datenstroms%3</translation>
    </message>
    <message>
        <source>read 1 entry</source>
        <translation>1 Eintrag gelesen</translation>
    </message>
    <message numerus="yes">
        <source>read %n entries</source>
        <translation>
            <numerusform>%n Eintrag gelesen</numerusform>
            <numerusform>%n Einträge gelesen</numerusform>
        </translation>
    </message>
    <message>
        <source>cannot open: %1</source>
        <translation>kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>no comment block</source>
        <translation>kein Kommentarblock</translation>
    </message>
    <message>
        <source>no comment block: %1</source>
        <translation>kein Kommentarblock: %1</translation>
    </message>
    <message>
        <source>damaged: %1</source>
        <translation>beschädigt: %1</translation>
    </message>
    <message>
        <source>truncated: %1</source>
        <translation>abgeschnitten: %1</translation>
    </message>
    <message>
        <source>the block%1 is marked STREAMINFO but is not the first block</source>
        <translation>der Block%1 ist als STREAMINFO gekennzeichnet, ist aber nicht der erste Block</translation>
    </message>
    <message>
        <source>the block%1 is marked STREAMINFO but is %2 bytes, not 34</source>
        <translation>der Block%1 ist als STREAMINFO gekennzeichnet, ist aber %2 Bytes lang statt 34</translation>
    </message>
    <message>
        <source>the block%1 is marked SEEKTABLE but is %2 bytes, not a multiple of 18</source>
        <translation>der Block%1 ist als SEEKTABLE gekennzeichnet, ist aber %2 Bytes lang, kein Vielfaches von 18</translation>
    </message>
    <message>
        <source>the block%1 is marked CUESHEET but is %2 bytes, shorter than a cue sheet</source>
        <translation>der Block%1 ist als CUESHEET gekennzeichnet, ist aber mit %2 Bytes kürzer als ein Cuesheet</translation>
    </message>
    <message>
        <source>the block%1 is marked CUESHEET but lists no tracks</source>
        <translation>der Block%1 ist als CUESHEET gekennzeichnet, führt aber keine Titel auf</translation>
    </message>
    <message>
        <source>the block%1 is marked CUESHEET but its track count, %2, does not fit its %3 bytes</source>
        <translation>der Block%1 ist als CUESHEET gekennzeichnet, aber seine Titelzahl %2 passt nicht zu seinen %3 Bytes</translation>
    </message>
    <message>
        <source>the block%1 is marked PICTURE but its %2 bytes are not a picture</source>
        <translation>der Block%1 ist als PICTURE gekennzeichnet, aber seine %2 Bytes sind kein Bild</translation>
    </message>
    <message>
        <source>the block%1 is of the reserved type %2 but holds a comment block</source>
        <translation>der Block%1 hat den reservierten Typ %2, enthält aber einen Kommentarblock</translation>
    </message>
    <message>
        <source>the block%1 is marked %2 but holds a comment block</source>
        <translation>der Block%1 ist als %2 gekennzeichnet, enthält aber einen Kommentarblock</translation>
    </message>
    <message>
        <source>the block%1 is marked VORBIS_COMMENT but has no entries, and %2 bytes after its entry count</source>
        <translation>der Block%1 ist als VORBIS_COMMENT gekennzeichnet, hat aber keine Einträge und %2 Bytes nach seiner Eintragszahl</translation>
    </message>
    <message>
        <source>the metadata ends%1 with neither audio nor the end of the file after it</source>
        <translation>die Metadaten enden%1, ohne dass Audiodaten oder das Dateiende folgen</translation>
    </message>
    <message>
        <source>more than %1 streams begin before a Vorbis, Opus, FLAC or Speex stream; stream %2 begins%3</source>
        <translation>mehr als %1 Datenströme beginnen vor einem Vorbis-, Opus-, FLAC- oder Speex-Datenstrom; Datenstrom %2 beginnt%3</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Zu viele offene Dateien</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>Dateizugriff verweigert</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>E/A-Fehler %1</translation>
    </message>
</context>
<context>
    <name>TableActions</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Delete Row</source>
        <translation>Zeile &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Insert Row</source>
        <translation>Zeile ei&amp;nfügen</translation>
    </message>
    <message>
        <source>&amp;Move Row Up</source>
        <translation>Zeile nach &amp;oben</translation>
    </message>
    <message>
        <source>Move Row Do&amp;wn</source>
        <translation>Zeile nach &amp;unten</translation>
    </message>
    <message>
        <source>Edit &amp;Value...</source>
        <translation>Wer&amp;t bearbeiten...</translation>
    </message>
    <message>
        <source>Revert to &amp;File</source>
        <translation>Auf &amp;Dateistand zurücksetzen</translation>
    </message>
    <message>
        <source>Add Pictur&amp;e...</source>
        <translation>&amp;Bild hinzufügen...</translation>
    </message>
    <message>
        <source>Save Picture &amp;As...</source>
        <translation>Bild &amp;speichern unter...</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Delete Rows</source>
        <translation>Zeilen löschen</translation>
    </message>
    <message>
        <source>Delete Row</source>
        <translation>Zeile löschen</translation>
    </message>
    <message>
        <source>Add Picture</source>
        <translation>Bild hinzufügen</translation>
    </message>
    <message>
        <source>Pictures (*.jpg *.jpeg *.png)</source>
        <translation>Bilder (*.jpg *.jpeg *.png)</translation>
    </message>
    <message>
        <source>Picture type:</source>
        <translation>Bildtyp:</translation>
    </message>
    <message>
        <source>&amp;Show Picture...</source>
        <translation>Bild an&amp;zeigen...</translation>
    </message>
    <message>
        <source>Replace Picture</source>
        <translation>Bild ersetzen</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>The current row holds no picture.</source>
        <translation>Die aktuelle Zeile enthält kein Bild.</translation>
    </message>
    <message>
        <source>The picture in the current row is damaged: %1.</source>
        <translation>Das Bild in der aktuellen Zeile ist beschädigt: %1.</translation>
    </message>
</context>
<context>
    <name>TagDocument</name>
    <message>
        <source> (id %1)</source>
        <translation> (ID %1)</translation>
    </message>
    <message>
        <source>Tag from %1</source>
        <translation>Tags aus %1</translation>
    </message>
    <message>
        <source>; the tags shown are still those of %1</source>
        <translation>; angezeigt werden weiterhin die Tags von %1</translation>
    </message>
    <message>
        <source>no comment block</source>
        <translation>kein Kommentarblock</translation>
    </message>
    <message>
        <source>the 1 entry shown</source>
        <translation>den 1 angezeigten Eintrag</translation>
    </message>
    <message numerus="yes">
        <source>the %n entries shown</source>
        <translation>
            <numerusform>den %n angezeigten Eintrag</numerusform>
            <numerusform>die %n angezeigten Einträge</numerusform>
        </translation>
    </message>
    <message>
        <source>The tags of %1 were not read whole (%2). The patch will hold only %3. Write the patch anyway?</source>
        <translation>Die Tags von %1 wurden nicht vollständig gelesen (%2). Der Patch wird nur %3 enthalten. Patch trotzdem schreiben?</translation>
    </message>
    <message>
        <source>Write a patch before they are replaced?</source>
        <translation>Vor dem Ersetzen einen Patch schreiben?</translation>
    </message>
    <message>
        <source>Write a patch before the list is emptied?</source>
        <translation>Vor dem Leeren der Liste einen Patch schreiben?</translation>
    </message>
    <message>
        <source>Write a patch before closing?</source>
        <translation>Vor dem Schließen einen Patch schreiben?</translation>
    </message>
    <message>
        <source>The tags were edited since a patch was last written.</source>
        <translation>Die Tags wurden geändert, seit zuletzt ein Patch geschrieben wurde.</translation>
    </message>
    <message>
        <source>Edit Field</source>
        <translation>Feld bearbeiten</translation>
    </message>
    <message>
        <source>Edit Value</source>
        <translation>Wert bearbeiten</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Insert Row</source>
        <translation>Zeile einfügen</translation>
    </message>
    <message>
        <source>Move Row Up</source>
        <translation>Zeile nach oben</translation>
    </message>
    <message>
        <source>Move Row Down</source>
        <translation>Zeile nach unten</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Revert to File</source>
        <translation>Auf Dateistand zurücksetzen</translation>
    </message>
    <message>
        <source>the file is no longer there: its list as loaded comes from the journal of unsaved changes</source>
        <translation>die Datei ist nicht mehr da: Ihre Liste wie geladen stammt aus dem Journal der ungespeicherten Änderungen</translation>
    </message>
</context>
<context>
    <name>TagGrid</name>
    <message>
        <source>Right moves to the Value cell; Tab leaves the table.</source>
        <translation>Pfeil rechts geht zur Zelle Wert; Tab verlässt die Tabelle.</translation>
    </message>
</context>
<context>
    <name>TagTableModel</name>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Added since the file was read</source>
        <translation>Hinzugefügt, seit die Datei gelesen wurde</translation>
    </message>
    <message>
        <source>Changed; as read: %1</source>
        <translation>Geändert; ursprünglich: %1</translation>
    </message>
    <message>
        <source>New entry, field</source>
        <translation>Neuer Eintrag, Feld</translation>
    </message>
    <message>
        <source>New entry, value</source>
        <translation>Neuer Eintrag, Wert</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(ohne Namen)</translation>
    </message>
    <message>
        <source>%1, no value</source>
        <translation>%1, kein Wert</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Row %1, for a new entry</source>
        <translation>Zeile %1, für einen neuen Eintrag</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>added</source>
        <translation>hinzugefügt</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>geändert</translation>
    </message>
    <message>
        <source>moved</source>
        <translation>verschoben</translation>
    </message>
    <message>
        <source>Moved from row %1 as read</source>
        <translation>Verschoben aus Zeile %1, wie gelesen</translation>
    </message>
</context>
<context>
    <name>UnsavedEditsDialog</name>
    <message>
        <source>Unsaved Edits</source>
        <translation>Ungespeicherte Änderungen</translation>
    </message>
    <message>
        <source>Unsaved edits</source>
        <translation>Ungespeicherte Änderungen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Delete...</source>
        <translation>&amp;Löschen...</translation>
    </message>
    <message>
        <source>The unsaved edits cannot be listed: %1</source>
        <translation>Die ungespeicherten Änderungen können nicht aufgelistet werden: %1</translation>
    </message>
    <message>
        <source>No unsaved edits are waiting.</source>
        <translation>Es warten keine ungespeicherten Änderungen.</translation>
    </message>
    <message>
        <source>Edits that a Velmora window did not write as a patch before it went. Restore one to write it as a patch, even where its file was renamed or deleted.</source>
        <translation>Änderungen, die ein Velmora-Fenster nicht als Patch geschrieben hat, bevor es verschwand. Stellen Sie sie wieder her, um sie als Patch zu schreiben, auch wenn ihre Datei umbenannt oder gelöscht wurde.</translation>
    </message>
    <message>
        <source>Delete the unsaved edits of %1? They cannot be brought back.</source>
        <translation>Die ungespeicherten Änderungen an %1 löschen? Sie lassen sich nicht zurückholen.</translation>
    </message>
</context>
<context>
    <name>UnsavedEditsModel</name>
    <message>
        <source>Newer unsaved edits of this file are waiting: restore those.</source>
        <translation>Neuere ungespeicherte Änderungen an dieser Datei warten: Stellen Sie diese wieder her.</translation>
    </message>
    <message>
        <source>A Velmora window is editing this file.</source>
        <translation>Ein Velmora-Fenster bearbeitet diese Datei.</translation>
    </message>
    <message>
        <source>unreadable: %1</source>
        <translation>unlesbar: %1</translation>
    </message>
    <message>
        <source>open in a Velmora window</source>
        <translation>in einem Velmora-Fenster geöffnet</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>wartet</translation>
    </message>
    <message>
        <source>the file is no longer there</source>
        <translation>die Datei ist nicht mehr da</translation>
    </message>
    <message numerus="yes">
        <source>set aside after %n days</source>
        <translation>
            <numerusform>nach %n Tag beiseitegelegt</numerusform>
            <numerusform>nach %n Tagen beiseitegelegt</numerusform>
        </translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Sound id</source>
        <translation>Sound-ID</translation>
    </message>
    <message>
        <source>Last edited</source>
        <translation>Zuletzt bearbeitet</translation>
    </message>
    <message>
        <source>Changed entries</source>
        <translation>Geänderte Einträge</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
</context>
<context>
    <name>ValueEditorDialog</name>
    <message>
        <source>Edit Value</source>
        <translation>Wert bearbeiten</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(ohne Namen)</translation>
    </message>
    <message>
        <source>Value of %1</source>
        <translation>Wert von %1</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>WriteProblemText</name>
    <message>
        <source>No space left on device</source>
        <translation>Kein Platz mehr auf dem Gerät</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Speicherkontingent überschritten</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Datei zu groß</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Schreibgeschütztes Dateisystem</translation>
    </message>
    <message>
        <source>%1, and sound files are never written</source>
        <translation>%1, und Audiodateien werden nie geschrieben</translation>
    </message>
    <message>
        <source>%1 (%2), and sound files are never written</source>
        <translation>%1 (%2), und Audiodateien werden nie geschrieben</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Ist ein Ordner</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>Dateizugriff verweigert</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
</TS>
