// What a chart shows, for a screen reader: a table of its numbers beside
// the canvas (read, not seen), named by the chart's own summary.

export type Cell = string | number;

// Puts `rows` under `header` in the table that describes `canvas`, and
// names the canvas `label`. A chart with nothing to show has no table.
export function describeChart(canvas: HTMLCanvasElement, label: string, header: Cell[] = [], rows: Cell[][] = []): void {
    canvas.setAttribute('aria-label', label);
    const id = `${canvas.id}-table`;
    let table = document.getElementById(id) as HTMLTableElement | null;
    if (!table) {
        table = document.createElement('table');
        table.id = id;
        // Held in a box of one pixel: a table grows to its rows whatever
        // height it is given, and a hidden run of 500 steps would lengthen
        // the page by ten thousand pixels of nothing.
        const holder = document.createElement('div');
        holder.className = 'sr';
        holder.append(table);
        canvas.after(holder);
        canvas.setAttribute('aria-describedby', id);
    }
    table.replaceChildren();
    if (!rows.length)
        return;
    const caption = document.createElement('caption');
    caption.textContent = label;
    const head = document.createElement('tr');
    for (const name of header) {
        const cell = document.createElement('th');
        cell.scope = 'col';
        cell.textContent = String(name);
        head.append(cell);
    }
    const body = document.createElement('tbody');
    for (const row of rows) {
        const line = document.createElement('tr');
        row.forEach((value, i) => {
            const cell = document.createElement(i === 0 ? 'th' : 'td');
            if (i === 0)
                (cell as HTMLTableCellElement).scope = 'row';
            cell.textContent = String(value);
            line.append(cell);
        });
        body.append(line);
    }
    const top = document.createElement('thead');
    top.append(head);
    table.append(caption, top, body);
}
