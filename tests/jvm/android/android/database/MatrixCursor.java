package android.database;

import java.util.ArrayList;
import java.util.List;

public class MatrixCursor implements Cursor {
    private final String[] columnNames;
    private final List<Object[]> rows = new ArrayList<>();

    public MatrixCursor(String[] columnNames, int initialCapacity) {
        this.columnNames = columnNames;
    }

    public void addRow(Object[] columnValues) {
        rows.add(columnValues.clone());
    }

    @Override
    public void close() {}

    /** Stub only: the rows as "column=value" lists. */
    @Override
    public String toString() {
        StringBuilder out = new StringBuilder();
        for (Object[] row : rows) {
            for (int i = 0; i < columnNames.length; ++i) {
                out.append(i == 0 ? "" : " ").append(columnNames[i]).append('=').append(row[i]);
            }
        }
        return out.toString();
    }
}
